#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/interfaces/ILeaderboard.h"
#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "ui/leaderboards/LeaderboardEntryView.h"
#include "ui/leaderboards/LeaderboardTab.h"
#include "ui/lists/InfiniteElementSet.h"
#include "ui/widgets/Toolbar.h"
#include "ui/windows/WindowWithArgs.h"

namespace Corvane::Utils::UI {
/// Shows leaderboards as tabs: the selected board's rows in a scrolling list, the player's own row apart, and a
/// switch between the global and the friends-only boards (friends-only needs a Facebook-linked account; without the
/// linking module the switch is disabled). Every fetch is tagged with its board, its friends-only flag and the
/// selection's generation, and only a reply that still matches the selection reaches the list. Main thread only.
class LeaderboardWindow : public Windows::WindowWithArgs<std::vector<Core::ILeaderboard*>> {
  ENGINE_TYPE(LeaderboardWindow)

 public:
  using WindowWithArgs::OnStartShowing;

  void OnStartShowing(const std::vector<Core::ILeaderboard*>& boards) override;
  void OnStartHiding() override;
  void Update() override;

  void SetLeaderboardTypeAsFriendsOnly(bool friendsOnly);
  /// Fetches every board again for the current choice; the switch buttons offer the other view.
  void UpdateLeaderboards();
  void FetchEntries(Core::ILeaderboard* board, bool friendsOnly);
  /// The board of the selected tab, or null when there is none.
  Core::ILeaderboard* GetSelectedLeaderboard() const;
  void DisplayLeaderboard(Core::ILeaderboard* board);

  void SelectedTab_OnValueChanged(int index);
  /// Shows the selected board's player row again (hidden when the board has none).
  void Leaderboard_OnPlayerEntryUpdated();

  bool IsCurrentlyFriendsOnly() const { return isCurrentlyFriendsOnly; }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void ShowPlayerEntry(Core::LeaderboardPlayerEntry* entry);
  void ShowEntries(const std::vector<Core::LeaderboardPlayerEntry*>& entries);
  void SetLoadingShown(bool shown);
  void UnsubscribeBoards();

  engine::ObjectRef<InfiniteElementSet> elements;
  engine::ObjectRef<LeaderboardEntryView> playerEntry;
  engine::ObjectRef<Toolbar> toolbar;
  engine::ObjectRef<engine::GameObject> loadingPanel;
  engine::ObjectRef<engine::Button> globalLeaderboardsButton;
  engine::ObjectRef<engine::Button> friendsOnlyLeaderboardButton;

  std::vector<std::unique_ptr<LeaderboardTab>> leaderboards;
  bool isCurrentlyFriendsOnly = false;
  /// Counts the selections (shows, tab changes, switches): a reply of an older one is dropped.
  std::uint64_t generation = 0;
};
}  // namespace Corvane::Utils::UI
