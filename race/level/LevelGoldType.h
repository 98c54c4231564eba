#pragma once

/// Which of a level's coin-path groups is present in a race.
enum class LevelGoldType { None = 0, Normal = 1, Bonus = 2 };
