#pragma once

#include "core/events/HandlerList.h"
#include "core/interfaces/ILeaderboard.h"
#include "core/interfaces/INetworkManager.h"
#include "core/memory/LifetimeFlag.h"
#include "core/numbers/BigNumber.h"
#include "core/pooling/SimplePool.h"
#include "core/promises/Promise.h"
#include "packages/backend_client/BackendClient.h"
#include "services/leaderboards/PlayfabLeaderboardConfig.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Playfab {
/// One leaderboard over a backend statistic. Scores are big numbers, sent as 32-bit codes with three significant
/// digits (`BigNumberExtentions::ToCompressedInt`) and read back with `BigNumber::FromCompressedInt`, so 1234 is
/// sent as 1123 and shows as 1230. Rows are pooled: each fetch gives the rows of the fetch before it back to the
/// pool, and a new player row gives the old one back. Main thread only; the client's results arrive from its
/// `Update`.
class PlayfabLeaderboard : public Core::ILeaderboard {
 public:
  /// The most rows a fetch asks for, whatever the configuration says.
  static constexpr std::int32_t MaxRowsPerFetch = 100;
  /// Significant decimal digits of a score on the wire.
  static constexpr std::int32_t ScoreDigits = 3;

  using ScoreFunction = std::function<Core::BigNumber()>;

  /// `network` (may be null: no avatars) and `client` must outlive the board; without `score` nothing is posted.
  PlayfabLeaderboard(std::shared_ptr<const PlayfabLeaderboardConfig> config, Core::INetworkManager* network,
                     ScoreFunction score, packages::backend_client::BackendClient& client);
  ~PlayfabLeaderboard() override;

  /// True after a fetch of the rows, false again once the player's own entry has been fetched after it.
  bool EntriesInSync() const override { return entriesInSync; }
  Core::HandlerList<>& OnPlayerEntryUpdated() override { return onPlayerEntryUpdated.Subscribers(); }
  std::string GetId() const override { return config->id; }
  std::string GetTitle() const override { return config->titleKey; }
  /// The top rows, or the player's and their friends' rows; rejects with the backend's message.
  Core::Ref<Core::IPromise<std::vector<Core::LeaderboardPlayerEntry*>>> FetchEntries(bool isFriendsOnly) override;
  std::vector<Core::LeaderboardPlayerEntry*> GetPlayers() override { return leaderboardBuffer; }
  Core::LeaderboardPlayerEntry* GetPlayerEntry() override { return playerEntry; }
  /// The player's own row; rejects when the player has none on this board or the backend fails.
  Core::Ref<Core::IPromise<Core::LeaderboardPlayerEntry*>> FetchPlayerEntry() override;
  /// Posts the score when `scorePostFrequency` seconds of game time have passed since the last throttled post and
  /// the score differs from the last one posted; failures are only logged.
  void TryPostScore() override;
  /// Posts the score now, outside the throttle, then fetches the player's row; rejects with the backend error's
  /// name.
  Core::Ref<Core::IPromise<>> PostScore() override;

  /// The number of dropped digits followed by the first three digits; a score below 1000 as itself.
  static std::int32_t CompressScore(const Core::BigNumber& score);
  static Core::BigNumber DecompressScore(std::int32_t value);

 private:
  using Entry = packages::backend_client::PlayerLeaderboardEntry;

  void Fill(Core::LeaderboardPlayerEntry& row, const Entry& entry) const;
  /// Writes the score into the request and sends it; `done` runs with true on success.
  void SendScore(const Core::BigNumber& score, std::function<void(bool posted, const std::string& error)> done);
  void ReturnRows();

  std::shared_ptr<const PlayfabLeaderboardConfig> config;
  Core::INetworkManager* network;
  ScoreFunction scoreHandler;
  packages::backend_client::BackendClient& client;

  Core::EventSource<> onPlayerEntryUpdated;
  Core::LeaderboardPlayerEntry* playerEntry = nullptr;
  packages::backend_client::UpdatePlayerStatisticsRequest updateRequest;
  std::vector<Core::LeaderboardPlayerEntry*> leaderboardBuffer;
  Core::Pooling::SimplePool<Core::LeaderboardPlayerEntry> leaderboardBufferEntryPool{
      [] { return std::make_unique<Core::LeaderboardPlayerEntry>(); }};
  Core::BigNumber lastPostedScore;
  float lastPostedScoreTime = 0;
  bool entriesInSync = false;
  // Ends with the board: the client's answers may come after it.
  Core::LifetimeFlag alive;
};
}  // namespace Corvane::Playfab
