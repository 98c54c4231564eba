#pragma once

#include <memory>
#include <string>

#include "core/interfaces/ILeaderboard.h"
#include "ui/widgets/ITab.h"

namespace Corvane::Utils::UI {
/// One board as a tab of the leaderboard window: its localised title, no icon.
class LeaderboardTab final : public ITab {
 public:
  explicit LeaderboardTab(Core::ILeaderboard* board) : board(board) {}

  Core::ILeaderboard* Leaderboard() const { return board; }
  std::string Name() const override;
  std::shared_ptr<engine::Sprite> Icon() const override { return nullptr; }

 private:
  Core::ILeaderboard* board;
};
}  // namespace Corvane::Utils::UI
