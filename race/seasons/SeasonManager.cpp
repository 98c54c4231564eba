#include "race/seasons/SeasonManager.h"

#include "engine/storage/PlayerPrefs.h"
#include "race/progress/GameKeys.h"

using engine::PlayerPrefs;

SeasonManager& SeasonManager::Instance() {
  static SeasonManager instance;
  return instance;
}

int SeasonManager::CurrentSeason() {
  return PlayerPrefs::GetInt(GameKeys::currentSeason, GameKeys::currentSeasonDefault);
}

void SeasonManager::SetCurrentSeason(int season) { PlayerPrefs::SetInt(GameKeys::currentSeason, season); }

int SeasonManager::CurrentStage() { return PlayerPrefs::GetInt(GameKeys::currentStage, GameKeys::currentStageDefault); }

void SeasonManager::SetCurrentStage(int stage) { PlayerPrefs::SetInt(GameKeys::currentStage, stage); }
