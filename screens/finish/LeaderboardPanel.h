#pragma once

#include <vector>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/VerticalLayoutGroup.h"
#include "engine/core/ObjectRef.h"
#include "race/bridges/ILeaderboardPanel.h"
#include "screens/finish/LeaderboardItem.h"

namespace GameUI {

/// The finish panel's race leaderboard: one row per racer of the race, the board as tall as its rows. The race
/// flow refills it as racers finish (fixed-lap, top-down in finishing order) or are eliminated (battle royale,
/// bottom-up: the first one out takes the last place); places still open read "?". Racers beyond the board's rows
/// are left off, with a warning.
class LeaderboardPanel : public ILeaderboardPanel {
 public:
  /// The board's rectangle; its height follows the rows shown.
  engine::ObjectRef<engine::RectTransform> leaderBoard;
  /// Stacks the rows.
  engine::ObjectRef<engine::VerticalLayoutGroup> leaderBoardLayout;
  /// The board's rows; row k stands for place k + 1.
  std::vector<engine::ObjectRef<LeaderboardItem>> leaderBoardItems;

  void FixedRaceFinish() override;
  void BattleRoyaleFinished() override;
  /// Shows one row per racer of the race and sizes the board to them: top padding + 45 + spacing per gap + the rows'
  /// heights.
  void SetBoardCount();
  /// The rows shown.
  int GetActiveLeaderBoardsCount() const;

 private:
  LeaderboardItem* Row(int index) const;
};

}  // namespace GameUI
