#pragma once

/// The finish screen's leaderboard; both refreshes read the race flow's finish order.
class ILeaderboardPanel {
 public:
  virtual ~ILeaderboardPanel() = default;

  /// Refills the rows from the fixed-lap finish order, "?" for racers still running.
  virtual void FixedRaceFinish() = 0;
  /// Refills the rows from the elimination order and the racers still playing.
  virtual void BattleRoyaleFinished() = 0;
};
