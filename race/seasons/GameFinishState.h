#pragma once

/// The result of the last normal race, as the finish screen offers its buttons for it.
enum class GameFinishState { Failed = 0, LevelCompleted = 1, SeasonCompleted = 2 };
