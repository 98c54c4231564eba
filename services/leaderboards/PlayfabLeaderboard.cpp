/*
 * Turns the rows of a backend statistic into pooled display rows and posts scores to the same
 * statistic. FetchEntries and FetchPlayerEntry send a request and, once the answer arrives, fill
 * rows through Fill and swap them for the earlier ones. TryPostScore and PostScore both send
 * through SendScore and fetch the player's row after a success. Callbacks that use the board test
 * its lifetime flag first, and an exception thrown by a client call ends in the same kind of
 * failure as a backend error.
 */
#include "services/leaderboards/PlayfabLeaderboard.h"

#include "core/numbers/BigNumberExtentions.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/Log.h"
#include "packages/backend_client/WireJson.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Corvane::Playfab {
using Core::LeaderboardPlayerEntry;
using Core::Promise;
using Core::Ref;
using namespace packages::backend_client;

namespace {
/// What the board's requests reject with when the player has no row, or the backend could not give it.
Core::Error EntryNotFound(const std::string& message) {
  return Core::MakeError(message.empty() ? std::string("The player has no entry on this leaderboard") : message);
}
}  // namespace

PlayfabLeaderboard::PlayfabLeaderboard(std::shared_ptr<const PlayfabLeaderboardConfig> config,
                                       Core::INetworkManager* network, ScoreFunction score, BackendClient& client)
    : config(std::move(config)), network(network), scoreHandler(std::move(score)), client(client) {
  // The parameter of the same name has been moved from, so the id must be read through the member.
  // SendScore writes to this element through front(), so the list must never be emptied.
  updateRequest.Statistics.push_back(StatisticUpdate{this->config->id, 0});
}

PlayfabLeaderboard::~PlayfabLeaderboard() = default;

// For 56789 two digits are dropped and 567 is kept, which gives 2567, and DecompressScore reads
// that as 56700. Scores of equal length with the same first three digits therefore post the same
// code.
std::int32_t PlayfabLeaderboard::CompressScore(const Core::BigNumber& score) {
  return Core::BigNumberExtentions::ToCompressedInt(score.Value(), ScoreDigits);
}

Core::BigNumber PlayfabLeaderboard::DecompressScore(std::int32_t value) {
  return Core::BigNumber(Core::BigNumber::FromCompressedInt(value, ScoreDigits));
}

void PlayfabLeaderboard::Fill(LeaderboardPlayerEntry& row, const Entry& entry) const {
  if (network != nullptr && entry.Profile && !entry.Profile->AvatarUrl.empty()) {
    row.SetAvatar(network->DownloadImage(entry.Profile->AvatarUrl));
  }
  row.SetValueIcon(config->valueIcon.IsEmpty() ? nullptr : config->valueIcon.Value());
  row.SetScore(DecompressScore(entry.StatValue));
  row.SetDisplayName(entry.DisplayName);
  // Backend positions start at 0, so the row at Position 0 is shown as 1; the cast comes first so
  // that the addition is done in 64 bits.
  row.SetPosition(static_cast<std::int64_t>(entry.Position) + 1);
}

void PlayfabLeaderboard::ReturnRows() {
  for (LeaderboardPlayerEntry* row : leaderboardBuffer) row->ReturnToPool();
  leaderboardBuffer.clear();
}

Ref<Core::IPromise<std::vector<LeaderboardPlayerEntry*>>> PlayfabLeaderboard::FetchEntries(bool isFriendsOnly) {
  using Rows = std::vector<LeaderboardPlayerEntry*>;
  Ref<Promise<Rows>> fetched = Promise<Rows>::Create();
  // A configured 250 is cut to 100, while 20 is sent as 20.
  const std::int32_t count = std::min(config->maxResultsCount, MaxRowsPerFetch);
  auto onResult = [this, watch = alive.Watched(), fetched](const GetLeaderboardResult& result) {
    if (!watch.IsAlive()) return;
    // The earlier rows go back before the loop takes new ones, so the pool can reuse them.
    // Pointers kept from an earlier fetch or from GetPlayers must not be used after this.
    ReturnRows();
    for (const Entry& entry : result.Leaderboard) {
      LeaderboardPlayerEntry* row = leaderboardBufferEntryPool.Take();
      Fill(*row, entry);
      leaderboardBuffer.push_back(row);
    }
    fetched->Resolve(leaderboardBuffer);
    entriesInSync = true;
  };
  auto onError = [fetched](const BackendError& error) {
    engine::Log::Error("PLAYFAB: Cannot get leaderboard: {0}", error.ErrorMessage);
    fetched->Reject(Core::MakeError(error.ErrorMessage));
  };
  try {
    if (isFriendsOnly) {
      GetFriendLeaderboardRequest request;
      request.StatisticName = config->id;
      request.MaxResultsCount = count;
      request.IncludeFacebookFriends = true;
      request.Version = 0;
      client.GetFriendLeaderboard(request, onResult, onError);
    } else {
      GetLeaderboardRequest request;
      request.StatisticName = config->id;
      request.StartPosition = 0;
      request.MaxResultsCount = count;
      request.Version = 0;
      client.GetLeaderboard(request, onResult, onError);
    }
  } catch (const std::exception& error) {
    engine::Log::Error("PLAYFAB: Cannot get leaderboard: {0}", error.what());
    fetched->Reject(Core::MakeError(error.what()));
  }
  return fetched;
}

Ref<Core::IPromise<LeaderboardPlayerEntry*>> PlayfabLeaderboard::FetchPlayerEntry() {
  Ref<Promise<LeaderboardPlayerEntry*>> fetched = Promise<LeaderboardPlayerEntry*>::Create();
  GetLeaderboardAroundPlayerRequest request;
  request.StatisticName = config->id;
  request.MaxResultsCount = 1;
  request.Version = 0;
  try {
    client.GetLeaderboardAroundPlayer(
        request,
        [this, watch = alive.Watched(), fetched](const GetLeaderboardResult& result) {
          if (!watch.IsAlive()) return;
          if (result.Leaderboard.empty()) {
            fetched->Reject(EntryNotFound({}));
            return;
          }
          // Taken before the old row is returned, so the pool cannot hand out the row that
          // playerEntry still points to while this one is being filled.
          LeaderboardPlayerEntry* row = leaderboardBufferEntryPool.Take();
          Fill(*row, result.Leaderboard.front());
          if (playerEntry != nullptr) playerEntry->ReturnToPool();
          playerEntry = row;
          fetched->Resolve(row);
          entriesInSync = false;
          onPlayerEntryUpdated.Raise();
        },
        [fetched](const BackendError& error) {
          engine::Log::Error("PLAYFAB: Cannot get player leaderboard entry: {0}", error.ErrorMessage);
          fetched->Reject(EntryNotFound(error.ErrorMessage));
        });
  } catch (const std::exception& error) {
    engine::Log::Error("PLAYFAB: Cannot get player leaderboard entry: {0}", error.what());
    fetched->Reject(EntryNotFound(error.what()));
  }
  return fetched;
}

void PlayfabLeaderboard::SendScore(const Core::BigNumber& score,
                                   std::function<void(bool posted, const std::string& error)> done) {
  updateRequest.Statistics.front().Value = CompressScore(score);
  // Recorded for both ways of posting, so TryPostScore does not repeat a score that PostScore has
  // just sent.
  lastPostedScore = score;
  try {
    client.UpdatePlayerStatistics(
        updateRequest,
        [done](const UpdatePlayerStatisticsResult&) {
          engine::Log::Info("PLAYFAB: Score posted: {}", engine::Json::object().dump());
          done(true, {});
        },
        [done](const BackendError& error) {
          engine::Log::Error("PLAYFAB: Score post failed: {}", error.ErrorMessage);
          done(false, error.ErrorName);
        });
  } catch (const std::exception& error) {
    engine::Log::Error("PLAYFAB: Score post failed: {}", error.what());
    done(false, error.what());
  }
}

void PlayfabLeaderboard::TryPostScore() {
  if (!scoreHandler) return;
  const float now = engine::Time::CurrentTime();
  // The last post time starts at 0, so with a frequency of 60 a call at 45 seconds returns here
  // and the first throttled post can go out at 60.
  if (now - lastPostedScoreTime < static_cast<float>(config->scorePostFrequency)) return;
  const Core::BigNumber score = scoreHandler();
  // An unchanged score leaves the time alone, so once the wait is over each call compares again.
  // With a post at 100 and a frequency of 60, the same score at 160 sends nothing and a new one at
  // 161 is sent at 161.
  if (score == lastPostedScore) return;
  lastPostedScoreTime = now;
  SendScore(score, [this, watch = alive.Watched()](bool posted, const std::string&) {
    if (posted && watch.IsAlive()) FetchPlayerEntry();
  });
}

Ref<Core::IPromise<>> PlayfabLeaderboard::PostScore() {
  if (!scoreHandler) {
    // Posting without a source would overwrite the player's score with nothing.
    return Promise<>::Rejected(Core::MakeError("No score source for the leaderboard " + config->id));
  }
  Ref<Promise<>> posted = Promise<>::Create();
  SendScore(scoreHandler(), [this, watch = alive.Watched(), posted](bool ok, const std::string& error) {
    if (!ok) {
      posted->Reject(Core::MakeError(error));
      return;
    }
    // The backend has accepted the score by now, so the promise resolves even though the board is
    // gone and its row cannot be fetched.
    if (!watch.IsAlive()) {
      posted->Resolve();
      return;
    }
    Ref<Core::IPromise<LeaderboardPlayerEntry*>> entry = FetchPlayerEntry();
    entry->Done([posted](LeaderboardPlayerEntry* const&) { posted->Resolve(); });
    // The score is already posted here, so a rejection of PostScore does not prove that the post
    // itself failed.
    entry->Catch([posted](const Core::Error& failure) { posted->Reject(failure); });
  });
  return posted;
}
}  // namespace Corvane::Playfab
