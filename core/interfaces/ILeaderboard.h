#pragma once

#include "core/events/HandlerList.h"
#include "core/interfaces/LeaderboardPlayerEntry.h"
#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"

#include <string>
#include <vector>

namespace Corvane::Core {
/// One leaderboard (not a module). Rows are pooled: the leaderboard owns them.
class ILeaderboard {
 public:
  virtual ~ILeaderboard() = default;

  /// The entries reflect the last posted score.
  virtual bool EntriesInSync() const = 0;
  /// Raised when the player's own entry changes.
  virtual HandlerList<>& OnPlayerEntryUpdated() = 0;
  virtual std::string GetId() const = 0;
  virtual std::string GetTitle() const = 0;
  /// Fetches the top entries, or the friends' entries.
  virtual Ref<IPromise<std::vector<LeaderboardPlayerEntry*>>> FetchEntries(bool isFriendsOnly) = 0;
  /// The entries last fetched.
  virtual std::vector<LeaderboardPlayerEntry*> GetPlayers() = 0;
  /// The player's entry last fetched, or null.
  virtual LeaderboardPlayerEntry* GetPlayerEntry() = 0;
  virtual Ref<IPromise<LeaderboardPlayerEntry*>> FetchPlayerEntry() = 0;
  /// Posts the score when a post is due.
  virtual void TryPostScore() = 0;
  /// Posts the score now.
  virtual Ref<IPromise<>> PostScore() = 0;
};
}  // namespace Corvane::Core
