#pragma once

#include <optional>
#include <string>
#include <vector>

#include "packages/backend_client/AccountRecords.h"

namespace packages::backend_client {

struct StatisticUpdate {
  std::string StatisticName;
  int Value = 0;
};

struct UpdatePlayerStatisticsRequest {
  std::vector<StatisticUpdate> Statistics;
};

struct UpdatePlayerStatisticsResult {};

struct GetPlayerStatisticsRequest {
  /// The statistics to read; all of the player's when empty.
  std::vector<std::string> StatisticNames;
};

struct StatisticValue {
  std::string StatisticName;
  int Value = 0;
  int Version = 0;
};

struct GetPlayerStatisticsResult {
  std::vector<StatisticValue> Statistics;
};

struct GetLeaderboardRequest {
  std::string StatisticName;
  int StartPosition = 0;
  int MaxResultsCount = 10;
  int Version = 0;
};

struct GetFriendLeaderboardRequest {
  std::string StatisticName;
  int MaxResultsCount = 10;
  int Version = 0;
  bool IncludeFacebookFriends = false;
};

struct GetLeaderboardAroundPlayerRequest {
  std::string StatisticName;
  int MaxResultsCount = 10;
  int Version = 0;
};

/// One leaderboard row; `Position` is 0-based.
struct PlayerLeaderboardEntry {
  std::string PlayFabId;
  std::string DisplayName;
  int Position = 0;
  int StatValue = 0;
  std::optional<PlayerProfileModel> Profile;
};

/// The answer of each of the three leaderboard requests.
struct GetLeaderboardResult {
  std::vector<PlayerLeaderboardEntry> Leaderboard;
  int Version = 0;
};

}  // namespace packages::backend_client
