#pragma once

/// The player's choice on a finish screen.
enum class UserActionOnFinish { Nothing = 0, TryAgain = 1, Exit = 2, NextLevel = 3, CompleteSeason = 4 };
