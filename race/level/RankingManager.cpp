/*
 * Maps 1-based ranks onto a list of rows and feeds them from the game manager's racers. SetRanking
 * repeats during a race, while PlayerFinished and EliminatePlayer latch single rows that later
 * refreshes then leave alone until ResetRanking.
 */
#include "race/level/RankingManager.h"

#include "engine/core/GameObject.h"
#include "engine/diagnostics/Log.h"
#include "race/flow/GameManager.h"
#include "race/racer/Controller.h"

RankItem* RankingManager::Row(int rank) const {
  if (rank < 1 || rank > static_cast<int>(rankItems.size())) {
    engine::Log::Warning("rank {} has no ranking row ({} rows)", rank, rankItems.size());
    return nullptr;
  }
  return rankItems[static_cast<size_t>(rank - 1)].Get();
}

void RankingManager::ResetRanking() {
  GameManager* manager = GameManager::Instance();
  const int racers = manager ? manager->activePlayerCount : 0;
  for (size_t i = 0; i < rankItems.size(); ++i) {
    RankItem* row = rankItems[i].Get();
    if (!row) continue;
    row->ResetItem();
    // With 4 racers rows 0 to 3 are shown; without a manager the count is 0 and all are hidden.
    row->GetGameObject()->SetActive(racers > 1 && static_cast<int>(i) < racers);
  }
}

void RankingManager::HideRanking() {
  for (const auto& entry : rankItems) {
    if (RankItem* row = entry.Get()) row->GetGameObject()->SetActive(false);
  }
}

void RankingManager::SetRanking() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  players.clear();
  const int live = manager->GetLivePlayerCount();
  for (Controller* racer : manager->GetActivePlayers()) {
    players.emplace_back(racer);
    // A racer without a rank yet is skipped before the lookup, which would otherwise log a
    // warning.
    if (racer->playerRank < 1) continue;
    if (RankItem* row = Row(racer->playerRank)) row->SetPlayer(racer->playerRank, *racer, racer->playerRank == live);
  }
}

void RankingManager::PlayerFinished(Controller& racer, int rank) {
  RankItem* row = Row(rank);
  if (!row) return;
  GameManager* manager = GameManager::Instance();
  // The row must be filled before it is frozen, since a frozen row refuses SetPlayer.
  row->SetPlayer(rank, racer, manager && rank == manager->GetLivePlayerCount());
  row->PlayerFinished(rank, racer.playerName);
}

void RankingManager::EliminatePlayer() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  // With 5 racers live, this marks rank 6, held at index 5.
  if (RankItem* row = Row(manager->GetLivePlayerCount() + 1)) row->EliminatePlayer();
}
