/*
 * Keeps the racers' difficulty in the key-value store and moves it up or down after a race. The
 * object holds no fields, so each getter sees the latest stored value, and `RaceFinished` works
 * through the same getters and setters as outside callers.
 */
#include "race/ai/AILevels.h"

#include "engine/diagnostics/Log.h"
#include "engine/math/Mathf.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/progress/GameKeys.h"
#include "race/tuning/FirebaseController.h"

using engine::Mathf;
using engine::PlayerPrefs;

AILevels& AILevels::Instance() {
  static AILevels instance;
  return instance;
}

int AILevels::CurrentAILevel() const {
  const int stored = PlayerPrefs::GetInt(GameKeys::currentAILevel, GameKeys::currentAILevelDefault);
  return Mathf::Clamp(stored, 10, FirebaseController::AIMaxValue);
}

void AILevels::SetCurrentAILevel(int level) {
  PlayerPrefs::SetInt(GameKeys::currentAILevel, Mathf::Clamp(level, 10, 100));
}

int AILevels::IncreaseAmount() const {
  return PlayerPrefs::GetInt(GameKeys::increaseAmount, GameKeys::increaseAmountDefault);
}

void AILevels::SetIncreaseAmount(int amount) { PlayerPrefs::SetInt(GameKeys::increaseAmount, amount); }

int AILevels::DecreaseAmount() const {
  return PlayerPrefs::GetInt(GameKeys::decreaseAmount, GameKeys::decreaseAmountDefault);
}

void AILevels::SetDecreaseAmount(int amount) { PlayerPrefs::SetInt(GameKeys::decreaseAmount, amount); }

bool AILevels::AIStartValueTaken() const { return PlayerPrefs::GetInt(GameKeys::aiStartValueTaken, 0) == 1; }

void AILevels::SetAIStartValueTaken(bool taken) { PlayerPrefs::SetInt(GameKeys::aiStartValueTaken, taken ? 1 : 0); }

void AILevels::RaceFinished(int rank) {
  // The step starts from the clamped reading, not the raw stored number. With a maximum of 80, a
  // stored 100 and a step of 5, a loss stores 75.
  const int current = CurrentAILevel();
  int next = 0;
  if (rank == 1) {
    next = current + IncreaseAmount();
    if (next > FirebaseController::AIMaxValue) next = FirebaseController::AIMaxValue;
  } else {
    // No floor is needed here because the setter applies it: 12 - 5 gives 7, which is stored as
    // 10.
    next = current - DecreaseAmount();
  }
  SetCurrentAILevel(next);
  engine::Log::Info("current ai level: {}", CurrentAILevel());
}
