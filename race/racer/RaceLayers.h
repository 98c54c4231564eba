#pragma once

/// The physics layers of the race. Racers are on `racer`; the ground and the walls of a course on `ground`, which is
/// what racers probe for; trigger volumes stay on the default layer, so the probes never take them for ground.
namespace RaceLayers {

inline constexpr int racer = 8;
inline constexpr int ground = 9;
/// The computer racers' hint volumes.
inline constexpr int aiTrigger = 11;

/// Names the race's layers in the project's layer table.
void NameLayers();
/// Racers on `layer` never collide with each other (they still meet triggers and the course).
void KeepRacersApart(int layer);

}  // namespace RaceLayers
