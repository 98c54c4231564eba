/*
 * Fills the leaderboard rows from the game manager's list of finishers. Both modes first call
 * `SetBoardCount`, which shows the rows and sizes the board, and then write names: a fixed-lap
 * race from the top row down, a battle royale from the last shown row up. That order matters,
 * because `GetActiveLeaderBoardsCount` counts the rows just switched on.
 */
#include "screens/finish/LeaderboardPanel.h"

#include "engine/core/GameObject.h"
#include "engine/diagnostics/Log.h"
#include "race/flow/GameManager.h"
#include "race/racer/Controller.h"

namespace GameUI {
namespace {

constexpr const char* openPlace = "?";

/// The finishers of the current race, in the order the race flow added them; gone racers are skipped.
std::vector<const Controller*> Finishers() {
  std::vector<const Controller*> finishers;
  if (GameManager* manager = GameManager::Instance()) {
    for (const auto& entry : manager->finishedPlayers) {
      // Places come from positions in this list, so skipping a gone racer moves the later ones
      // along by one.
      if (const Controller* racer = entry.Get()) finishers.push_back(racer);
    }
  }
  return finishers;
}

}  // namespace

// Gives null both for an index outside the board and for an unset row, so one check covers both.
LeaderboardItem* LeaderboardPanel::Row(int index) const {
  if (index < 0 || index >= static_cast<int>(leaderBoardItems.size())) return nullptr;
  return leaderBoardItems[static_cast<size_t>(index)].Get();
}

void LeaderboardPanel::SetBoardCount() {
  GameManager* manager = GameManager::Instance();
  const int racers = manager ? manager->activePlayerCount : 0;
  const engine::VerticalLayoutGroup* layout = leaderBoardLayout.Get();
  // With top padding 10, spacing 5 and 4 racers this starts at 10 + 45 + 5 * 3 = 70; four rows of
  // height 60 then bring the board to 310.
  float height = layout ? static_cast<float>(layout->Padding().top) + 45.0f + layout->Spacing() * (racers - 1) : 45.0f;
  for (size_t i = 0; i < leaderBoardItems.size(); ++i) {
    LeaderboardItem* row = leaderBoardItems[i].Get();
    if (!row) continue;
    const bool shown = static_cast<int>(i) < racers;
    row->GetGameObject()->SetActive(shown);
    if (!shown) continue;
    if (const auto* rect = row->GetGameObject()->GetComponent<engine::RectTransform>()) height += rect->Size().y;
  }
  if (engine::RectTransform* board = leaderBoard.Get()) {
    board->SetSizeDelta({board->SizeDelta().x, height});
  }
}

int LeaderboardPanel::GetActiveLeaderBoardsCount() const {
  int active = 0;
  for (const auto& entry : leaderBoardItems) {
    // Looks at the whole hierarchy, so rows under a hidden parent do not count even when switched
    // on themselves.
    if (const LeaderboardItem* row = entry.Get(); row && row->GetGameObject()->ActiveInHierarchy()) ++active;
  }
  return active;
}

void LeaderboardPanel::FixedRaceFinish() {
  SetBoardCount();
  const std::vector<const Controller*> finishers = Finishers();
  const int count = static_cast<int>(finishers.size());
  for (int i = 0; i < count; ++i) {
    if (LeaderboardItem* row = Row(i)) row->SetItem(i + 1, finishers[i]->playerName, !finishers[i]->isAIPlayer);
  }
  const int active = GetActiveLeaderBoardsCount();
  // Carries on where the finishers ended: with 2 finishers and 5 rows shown, rows 2 to 4 become
  // open places 3 to 5.
  for (int j = count; j < active; ++j) {
    if (LeaderboardItem* row = Row(j)) row->SetItem(j + 1, openPlace, false);
  }
}

void LeaderboardPanel::BattleRoyaleFinished() {
  SetBoardCount();
  const int active = GetActiveLeaderBoardsCount();
  const std::vector<const Controller*> finishers = Finishers();
  const int count = static_cast<int>(finishers.size());
  if (count >= 6) engine::Log::Warning("finished count more than 5! : {}", active - 1);
  for (int i = 0; i < count; ++i) {
    // With 5 rows shown, finisher 0 goes to row 4 as place 5 and finisher 1 to row 3 as place 4.
    LeaderboardItem* row = Row(active - 1 - i);
    // Also met when finishers outnumber the shown rows: with 5 rows, the sixth finisher asks for
    // row -1.
    if (!row) {
      engine::Log::Warning("finishedPlayers.Count: {} -- {} --- {} ---- {}", count, active - 1, i, active - i);
      continue;
    }
    row->SetItem(active - i, finishers[i]->playerName, !finishers[i]->isAIPlayer);
  }
  // The rows above the eliminated racers are still open: with 5 shown and 2 out, rows 0 to 2.
  // Nothing runs once the finishers fill the board.
  for (int j = 0; j < active - count; ++j) {
    LeaderboardItem* row = Row(j);
    if (!row) {
      engine::Log::Warning("unknownPlayerCount, finishedPlayers.Count: {} -- {} --- {} ---- {}", count, active - 1, j,
                           j + 1);
      continue;
    }
    row->SetItem(j + 1, openPlace, false);
  }
}

}  // namespace GameUI
