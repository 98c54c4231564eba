#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/store/ConnectionPool.h"
#include "backend/store/Database.h"

namespace backend {

/// A player's account row.
struct PlayerRecord {
  std::string id;
  std::optional<std::string> displayName;
  std::int64_t createdAt = 0;
  bool deleted = false;
};

/// What a custom-id login found.
enum class LoginOutcome { Existing, Created, NotFound, Deleted };

/// The Facebook identity linked to an account.
struct FacebookLink {
  std::string facebookId;
  std::string fullName;
};

/// What linking a sign-in to an account did.
enum class LinkOutcome {
  Linked,
  /// Another account holds that sign-in (and the link was not forced).
  ClaimedByOther,
  /// The account is already linked to another sign-in of that kind.
  AccountHasOther,
};

/// A live session: whose it is and when it runs out (server milliseconds).
struct SessionRecord {
  std::string playerId;
  std::int64_t expiresAt = 0;
};

/// One value of a player's user data.
struct UserDataValue {
  std::string value;
  std::string permission;
  std::int64_t updatedAt = 0;
};

/// One row of a leaderboard; `position` is 0-based.
struct RankedEntry {
  std::string playerId;
  std::optional<std::string> displayName;
  std::int64_t position = 0;
  std::int64_t value = 0;
};

/// The backend's one narrow store: every read and write the operations make, each in its own transaction, written
/// once for both engines with bound parameters only. Thread-safe: each call leases its own connection. Every method
/// throws `StoreError` when the database fails.
class Store {
 public:
  explicit Store(std::unique_ptr<Database> database);

  /// Creates or updates the tables; returns the schema version.
  std::int64_t Migrate();

  // Accounts and sessions.

  /// Finds the account of `customId`, or creates it with `newPlayerId` when `createAccount`; a found or created
  /// account gets the session `ticketHash` until `expiresAt`. A deleted account gets no session.
  std::pair<LoginOutcome, PlayerRecord> LoginWithCustomId(const std::string& customId, bool createAccount,
                                                          const std::string& newPlayerId, const std::string& ticketHash,
                                                          std::int64_t expiresAt, std::int64_t now);
  /// The session of `ticketHash` when it is live at `now` and its account is not deleted.
  std::optional<SessionRecord> FindSession(const std::string& ticketHash, std::int64_t now);
  void ExtendSession(const std::string& ticketHash, std::int64_t expiresAt);
  std::optional<PlayerRecord> FindPlayer(const std::string& playerId);
  void SetDisplayName(const std::string& playerId, const std::string& displayName);
  /// Gives `customId` to the player; false when another account holds it and `force` is off.
  bool LinkCustomId(const std::string& playerId, const std::string& customId, bool force);
  /// Finds the account linked to `facebookId`; a found account gets the session as `LoginWithCustomId` gives one.
  /// Never creates an account.
  std::pair<LoginOutcome, PlayerRecord> LoginWithFacebook(const std::string& facebookId, const std::string& ticketHash,
                                                          std::int64_t expiresAt, std::int64_t now);
  std::optional<FacebookLink> FacebookOf(const std::string& playerId);
  /// Links the Facebook identity to the player. A forced link takes the identity from the account holding it.
  LinkOutcome LinkFacebook(const std::string& playerId, const FacebookLink& facebook, bool force);
  /// False when the player has no Facebook identity linked.
  bool UnlinkFacebook(const std::string& playerId);
  /// Links a device of `platform` to the player; false when another account holds it and `force` is off.
  bool LinkDevice(const std::string& playerId, const std::string& platform, const std::string& deviceId, bool force);
  /// Marks the account deleted and ends its sessions; false when there is no such account.
  bool DeletePlayer(const std::string& playerId, std::int64_t now);
  std::int64_t PlayerCount();

  // Title data, catalogues and live versions (written by the admin command).

  /// The values of `keys` that exist; every value when `keys` is empty.
  std::map<std::string, std::string> GetTitleData(const std::vector<std::string>& keys);
  void SetTitleData(const std::string& key, const std::string& value);
  void SetCatalogueItem(const std::string& catalogue, const std::string& itemId, const std::string& data);
  std::map<std::string, std::string> GetCatalogue(const std::string& catalogue);
  void SetLiveVersion(const std::string& bundleId, const std::string& version);
  std::optional<std::string> GetLiveVersion(const std::string& bundleId);

  // User data.

  std::map<std::string, UserDataValue> GetUserData(const std::string& playerId, const std::vector<std::string>& keys);
  /// Writes every pair in one transaction; a pair without a value removes its key.
  void UpdateUserData(const std::string& playerId,
                      const std::vector<std::pair<std::string, std::optional<std::string>>>& values,
                      const std::string& permission, std::int64_t now);

  // Statistics and leaderboards. Ranks order by value, highest first; of equal values the one reached first
  // ranks higher, then the lower player id.

  /// Sets each named statistic to its value; a value that changes restarts its time for ties.
  void UpdateStatistics(const std::string& playerId, const std::vector<std::pair<std::string, std::int64_t>>& values,
                        std::int64_t now);
  /// The player's statistics of `names` that exist; all of them when `names` is empty.
  std::map<std::string, std::int64_t> GetStatistics(const std::string& playerId, const std::vector<std::string>& names);
  std::vector<RankedEntry> GlobalLeaderboard(const std::string& statistic, std::int64_t start, std::int64_t count);
  /// `count` rows with the player near the middle; empty when the player has no value of the statistic.
  std::vector<RankedEntry> LeaderboardAroundPlayer(const std::string& statistic, const std::string& playerId,
                                                   std::int64_t count);
  /// The player and their friends, ranked among themselves.
  std::vector<RankedEntry> FriendsLeaderboard(const std::string& statistic, const std::string& playerId,
                                              std::int64_t count);
  /// Makes two players friends of each other; false when either account does not exist.
  bool AddFriends(const std::string& playerId, const std::string& friendId);

  ConnectionPool& Pool() { return pool_; }
  SqlDialect Dialect() const { return database_->Dialect(); }

 private:
  std::unique_ptr<Database> database_;
  ConnectionPool pool_;
};

}  // namespace backend
