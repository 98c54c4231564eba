#pragma once

/// The rules of a race: a battle royale eliminates the last racer of each lap; a fixed-lap race ranks the racers in
/// the order they complete the laps.
enum class GameMode { battleRoyale = 0, fixedLap = 1 };

/// "battleRoyale" or "fixedLap", as the race's log lines and analytics name the mode.
constexpr const char* GameModeName(GameMode mode) { return mode == GameMode::fixedLap ? "fixedLap" : "battleRoyale"; }
