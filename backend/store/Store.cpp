/*
 * Runs the backend's SQL and turns result rows into the records that callers receive. A call
 * either leases a pooled connection for its statements or hands a lambda to InTransaction when a
 * read decides a write or several writes belong together. Values travel as bound parameters built
 * by Params, whose argument order fixes the $1, $2 numbering, and rows come back through small
 * readers that depend on the column order of the SELECT. No clock is read here: callers pass in
 * the current time, and expiry and leaderboard ties are decided by comparing those numbers. The
 * ranking order is spelled out in several queries that must agree with one another.
 */
#include "backend/store/Store.h"

#include <algorithm>

#include "backend/store/Migrations.h"
#include "backend/store/StoreError.h"

namespace backend {
namespace {

// The overloads of Append must stand above Params, which finds them by ordinary lookup. There is
// none for null, so a NULL has to be written in the SQL text, as the player insert does.
void Append(std::vector<SqlValue>& params, std::int64_t value) {
  params.emplace_back(std::in_place_type<std::int64_t>, value);
}

void Append(std::vector<SqlValue>& params, const std::string& value) {
  params.emplace_back(std::in_place_type<std::string>, value);
}

// The comma fold runs left to right, so the first argument becomes $1, the second $2 and so on. A
// parameter may be used several times in the statement but is passed once.
template <class... Values>
std::vector<SqlValue> Params(const Values&... values) {
  std::vector<SqlValue> params;
  params.reserve(sizeof...(values));
  (Append(params, values), ...);
  return params;
}

// Tests for NULL first, so that a player without a name stays distinct from one whose name is an
// empty string.
std::optional<std::string> OptionalText(const SqlRow& row, std::size_t column) {
  if (row.IsNull(column)) return std::nullopt;
  return row.Text(column);
}

// The SELECTs in LoginWithCustomId, LoginWithFacebook and FindPlayer must list these columns in
// this order. The deletion time itself is dropped; only whether it is set survives, as the deleted
// flag.
PlayerRecord ReadPlayer(const SqlRow& row) {
  // id, display_name, created_at, deleted_at
  return PlayerRecord{row.Text(0), OptionalText(row, 1), row.Int(2), !row.IsNull(3)};
}

// Positions are not read from the database but counted up from firstPosition, so that argument
// must equal the OFFSET of the query. With an offset of 20 the rows get positions 20, 21, 22.
// Expects player id, display name and value as columns 0 to 2.
std::vector<RankedEntry> ReadRanked(const SqlRows& rows, std::int64_t firstPosition) {
  std::vector<RankedEntry> entries;
  entries.reserve(rows.size());
  std::int64_t position = firstPosition;
  for (const SqlRow& row : rows) {
    entries.push_back(RankedEntry{row.Text(0), OptionalText(row, 1), position++, row.Int(2)});
  }
  return entries;
}

// The players ahead of one statistic value reached at one time: a higher value, or the same value reached earlier,
// or reached at the same time by a lower id. $1 statistic, $2 value, $3 time, $4 player id.
constexpr std::string_view kCountAhead =
    "SELECT COUNT(*) FROM statistics s JOIN players p ON p.id = s.player_id WHERE s.name = $1 AND "
    "p.deleted_at IS NULL AND (s.value > $2 OR (s.value = $2 AND (s.updated_at < $3 OR (s.updated_at = $3 AND "
    "s.player_id < $4))))";

// The ORDER BY must express the same order as kCountAhead, and both must leave out deleted
// players, or the count of players ahead would no longer be the player's offset in this list. The
// player id as last sort key makes the order total; without it, tied rows could move between one
// page and the next.
constexpr std::string_view kRankedPage =
    "SELECT s.player_id, p.display_name, s.value FROM statistics s JOIN players p ON p.id = s.player_id "
    "WHERE s.name = $1 AND p.deleted_at IS NULL ORDER BY s.value DESC, s.updated_at, s.player_id LIMIT $2 OFFSET $3";

}  // namespace

// The pool is built from the database object, so database_ must stay declared before pool_ in the
// class: members are initialised in that order and destroyed in reverse. The pointer is
// dereferenced here and must not be null.
Store::Store(std::unique_ptr<Database> database) : database_(std::move(database)), pool_(*database_) {}

// The qualified name is needed because a plain Migrate would find this member function instead of
// the free one.
std::int64_t Store::Migrate() { return backend::Migrate(pool_); }

// The lookup, the possible creation and the new session share one transaction, so a new account is
// not left behind without its session when a later insert fails.
std::pair<LoginOutcome, PlayerRecord> Store::LoginWithCustomId(const std::string& customId, bool createAccount,
                                                               const std::string& newPlayerId,
                                                               const std::string& ticketHash, std::int64_t expiresAt,
                                                               std::int64_t now) {
  // This may run twice, so the outcome and the player are locals that start afresh on each run,
  // and nothing captured is changed.
  auto attempt = [&](Connection& db) -> std::pair<LoginOutcome, PlayerRecord> {
    const SqlRows found = db.Execute(
        "SELECT p.id, p.display_name, p.created_at, p.deleted_at FROM custom_ids c JOIN players p ON p.id = "
        "c.player_id WHERE c.custom_id = $1",
        Params(customId));
    LoginOutcome outcome = LoginOutcome::Existing;
    PlayerRecord player;
    if (!found.empty()) {
      player = ReadPlayer(found.front());
      // Returns before the session statements, so a deleted account gets no ticket. Its custom id
      // still leads to it, which also keeps a new account from being created under that id.
      if (player.deleted) return {LoginOutcome::Deleted, player};
    } else if (!createAccount) {
      return {LoginOutcome::NotFound, PlayerRecord{}};
    } else {
      db.Execute("INSERT INTO players (id, display_name, created_at, deleted_at) VALUES ($1, NULL, $2, NULL)",
                 Params(newPlayerId, now));
      db.Execute("INSERT INTO custom_ids (custom_id, player_id) VALUES ($1, $2)", Params(customId, newPlayerId));
      player = PlayerRecord{newPlayerId, std::nullopt, now, false};
      outcome = LoginOutcome::Created;
    }
    // Clears out this player's expired sessions only; live ones stay, so signing in again does not
    // end them. The test is the exact opposite of the one in FindSession: a session with
    // expires_at equal to now counts as expired in both.
    db.Execute("DELETE FROM sessions WHERE player_id = $1 AND expires_at <= $2", Params(player.id, now));
    db.Execute("INSERT INTO sessions (ticket_hash, player_id, expires_at) VALUES ($1, $2, $3)",
               Params(ticketHash, player.id, expiresAt));
    return {outcome, player};
  };
  try {
    return InTransaction(pool_, attempt);
  } catch (const StoreError& error) {
    // Another server created the same custom id between our read and our insert: that account is now the one.
    if (!error.IsConflict()) throw;
    // The whole attempt is repeated, not just the insert, so that the read can find the account
    // made meanwhile; the outcome is then Existing and newPlayerId goes unused. This second run is
    // not guarded: a further conflict reaches the caller.
    return InTransaction(pool_, attempt);
  }
}

// Unknown, expired and deleted-account sessions are all filtered in the query and look the same to
// the caller: no value.
std::optional<SessionRecord> Store::FindSession(const std::string& ticketHash, std::int64_t now) {
  ConnectionPool::Lease db = pool_.Acquire();
  const SqlRows rows = db->Execute(
      "SELECT s.player_id, s.expires_at FROM sessions s JOIN players p ON p.id = s.player_id WHERE s.ticket_hash = $1 "
      "AND s.expires_at > $2 AND p.deleted_at IS NULL",
      Params(ticketHash, now));
  if (rows.empty()) return std::nullopt;
  return SessionRecord{rows.front().Text(0), rows.front().Int(1)};
}

// The condition on expires_at lets the expiry only move forward. If one request has already set
// 5000, a slower one asking for 4000 changes nothing. An unknown ticket hash is silently ignored.
void Store::ExtendSession(const std::string& ticketHash, std::int64_t expiresAt) {
  ConnectionPool::Lease db = pool_.Acquire();
  db->Execute("UPDATE sessions SET expires_at = $2 WHERE ticket_hash = $1 AND expires_at < $2",
              Params(ticketHash, expiresAt));
}

// Deleted accounts are returned too, with the deleted flag set, so a caller that wants only live
// players must check it.
std::optional<PlayerRecord> Store::FindPlayer(const std::string& playerId) {
  ConnectionPool::Lease db = pool_.Acquire();
  const SqlRows rows =
      db->Execute("SELECT id, display_name, created_at, deleted_at FROM players WHERE id = $1", Params(playerId));
  if (rows.empty()) return std::nullopt;
  return ReadPlayer(rows.front());
}

// An unknown player id matches no row and is not reported.
void Store::SetDisplayName(const std::string& playerId, const std::string& displayName) {
  ConnectionPool::Lease db = pool_.Acquire();
  db->Execute("UPDATE players SET display_name = $2 WHERE id = $1", Params(playerId, displayName));
}

// Reads the holder and acts on it within one transaction. The player's other custom ids are not
// looked at, so a link adds to them and does not replace them.
bool Store::LinkCustomId(const std::string& playerId, const std::string& customId, bool force) {
  return InTransaction(pool_, [&](Connection& db) {
    const SqlRows holder = db.Execute("SELECT player_id FROM custom_ids WHERE custom_id = $1", Params(customId));
    if (holder.empty()) {
      db.Execute("INSERT INTO custom_ids (custom_id, player_id) VALUES ($1, $2)", Params(customId, playerId));
      return true;
    }
    // Linking an id the player already holds succeeds without a write, whatever force says.
    if (holder.front().Text(0) == playerId) return true;
    if (!force) return false;
    // Moves the existing row to the new player. The former holder's account stays but can no
    // longer be reached by this id.
    db.Execute("UPDATE custom_ids SET player_id = $2 WHERE custom_id = $1", Params(customId, playerId));
    return true;
  });
}

// Follows the steps of LoginWithCustomId without the creating branch, so an unknown identity ends
// in NotFound and an empty record, with nothing written.
std::pair<LoginOutcome, PlayerRecord> Store::LoginWithFacebook(const std::string& facebookId,
                                                               const std::string& ticketHash, std::int64_t expiresAt,
                                                               std::int64_t now) {
  return InTransaction(pool_, [&](Connection& db) -> std::pair<LoginOutcome, PlayerRecord> {
    const SqlRows found = db.Execute(
        "SELECT p.id, p.display_name, p.created_at, p.deleted_at FROM facebook_ids f JOIN players p ON p.id = "
        "f.player_id WHERE f.facebook_id = $1",
        Params(facebookId));
    if (found.empty()) return {LoginOutcome::NotFound, PlayerRecord{}};
    PlayerRecord player = ReadPlayer(found.front());
    if (player.deleted) return {LoginOutcome::Deleted, player};
    db.Execute("DELETE FROM sessions WHERE player_id = $1 AND expires_at <= $2", Params(player.id, now));
    db.Execute("INSERT INTO sessions (ticket_hash, player_id, expires_at) VALUES ($1, $2, $3)",
               Params(ticketHash, player.id, expiresAt));
    return {LoginOutcome::Existing, player};
  });
}

std::optional<FacebookLink> Store::FacebookOf(const std::string& playerId) {
  ConnectionPool::Lease db = pool_.Acquire();
  const SqlRows rows =
      db->Execute("SELECT facebook_id, full_name FROM facebook_ids WHERE player_id = $1", Params(playerId));
  if (rows.empty()) return std::nullopt;
  return FacebookLink{rows.front().Text(0), rows.front().Text(1)};
}

// The player's own link is checked before the identity's holder, so AccountHasOther is returned
// even when force is set. Force only overrides another account's claim; to change identity, the
// player's present link has to be removed first with UnlinkFacebook.
LinkOutcome Store::LinkFacebook(const std::string& playerId, const FacebookLink& facebook, bool force) {
  return InTransaction(pool_, [&](Connection& db) {
    const SqlRows own = db.Execute("SELECT facebook_id FROM facebook_ids WHERE player_id = $1", Params(playerId));
    if (!own.empty() && own.front().Text(0) != facebook.facebookId) return LinkOutcome::AccountHasOther;
    const SqlRows holder =
        db.Execute("SELECT player_id FROM facebook_ids WHERE facebook_id = $1", Params(facebook.facebookId));
    if (!holder.empty() && holder.front().Text(0) != playerId) {
      if (!force) return LinkOutcome::ClaimedByOther;
      // The old holder's row must go before the insert. Otherwise the insert would hit the
      // conflict on facebook_id, which updates only the name and would leave the identity with the
      // old account.
      db.Execute("DELETE FROM facebook_ids WHERE facebook_id = $1", Params(facebook.facebookId));
    }
    // When the player already holds this identity, the conflict branch just refreshes the stored
    // full name, so linking again is harmless.
    db.Execute(
        "INSERT INTO facebook_ids (facebook_id, player_id, full_name) VALUES ($1, $2, $3) ON CONFLICT (facebook_id) "
        "DO UPDATE SET full_name = excluded.full_name",
        Params(facebook.facebookId, playerId, facebook.fullName));
    return LinkOutcome::Linked;
  });
}

// RETURNING hands back the deleted rows, so a single statement both removes the link and tells
// whether there was one.
bool Store::UnlinkFacebook(const std::string& playerId) {
  ConnectionPool::Lease db = pool_.Acquire();
  return !db->Execute("DELETE FROM facebook_ids WHERE player_id = $1 RETURNING facebook_id", Params(playerId)).empty();
}

// A device is identified by platform and id together, so the same device id on two platforms makes
// two separate links. Apart from that the rules are those of LinkCustomId.
bool Store::LinkDevice(const std::string& playerId, const std::string& platform, const std::string& deviceId,
                       bool force) {
  return InTransaction(pool_, [&](Connection& db) {
    const SqlRows holder = db.Execute("SELECT player_id FROM device_ids WHERE platform = $1 AND device_id = $2",
                                      Params(platform, deviceId));
    if (holder.empty()) {
      db.Execute("INSERT INTO device_ids (platform, device_id, player_id) VALUES ($1, $2, $3)",
                 Params(platform, deviceId, playerId));
      return true;
    }
    if (holder.front().Text(0) == playerId) return true;
    if (!force) return false;
    db.Execute("UPDATE device_ids SET player_id = $3 WHERE platform = $1 AND device_id = $2",
               Params(platform, deviceId, playerId));
    return true;
  });
}

// The player row and its sign-in links are kept; only deleted_at is set, which is what lets a
// later login answer Deleted. Deleting again stores the new time and still returns true.
bool Store::DeletePlayer(const std::string& playerId, std::int64_t now) {
  return InTransaction(pool_, [&](Connection& db) {
    const SqlRows updated =
        db.Execute("UPDATE players SET deleted_at = $2 WHERE id = $1 RETURNING id", Params(playerId, now));
    db.Execute("DELETE FROM sessions WHERE player_id = $1", Params(playerId));
    return !updated.empty();
  });
}

// Deleted accounts are counted as well, since their rows remain.
std::int64_t Store::PlayerCount() {
  ConnectionPool::Lease db = pool_.Acquire();
  return db->Execute("SELECT COUNT(*) FROM players").front().Int(0);
}

// Keys that do not exist are left out of the result without an error, and a key asked for twice
// appears once.
std::map<std::string, std::string> Store::GetTitleData(const std::vector<std::string>& keys) {
  ConnectionPool::Lease db = pool_.Acquire();
  std::map<std::string, std::string> data;
  if (keys.empty()) {
    for (const SqlRow& row : db->Execute("SELECT data_key, data_value FROM title_data")) {
      data.emplace(row.Text(0), row.Text(1));
    }
    return data;
  }
  for (const std::string& key : keys) {
    const SqlRows rows = db->Execute("SELECT data_value FROM title_data WHERE data_key = $1", Params(key));
    if (!rows.empty()) data.emplace(key, rows.front().Text(0));
  }
  return data;
}

void Store::SetTitleData(const std::string& key, const std::string& value) {
  ConnectionPool::Lease db = pool_.Acquire();
  db->Execute(
      "INSERT INTO title_data (data_key, data_value) VALUES ($1, $2) ON CONFLICT (data_key) DO UPDATE SET "
      "data_value = excluded.data_value",
      Params(key, value));
}

// Writing an existing item of the same catalogue replaces its data; the same item id in another
// catalogue is a separate row.
void Store::SetCatalogueItem(const std::string& catalogue, const std::string& itemId, const std::string& data) {
  ConnectionPool::Lease db = pool_.Acquire();
  db->Execute(
      "INSERT INTO catalogue_items (catalogue, item_id, data) VALUES ($1, $2, $3) ON CONFLICT (catalogue, item_id) "
      "DO UPDATE SET data = excluded.data",
      Params(catalogue, itemId, data));
}

// An unknown catalogue gives an empty map, just as one without items does.
std::map<std::string, std::string> Store::GetCatalogue(const std::string& catalogue) {
  ConnectionPool::Lease db = pool_.Acquire();
  std::map<std::string, std::string> items;
  for (const SqlRow& row :
       db->Execute("SELECT item_id, data FROM catalogue_items WHERE catalogue = $1", Params(catalogue))) {
    items.emplace(row.Text(0), row.Text(1));
  }
  return items;
}

void Store::SetLiveVersion(const std::string& bundleId, const std::string& version) {
  ConnectionPool::Lease db = pool_.Acquire();
  db->Execute(
      "INSERT INTO live_versions (bundle_id, version) VALUES ($1, $2) ON CONFLICT (bundle_id) DO UPDATE SET "
      "version = excluded.version",
      Params(bundleId, version));
}

std::optional<std::string> Store::GetLiveVersion(const std::string& bundleId) {
  ConnectionPool::Lease db = pool_.Acquire();
  const SqlRows rows = db->Execute("SELECT version FROM live_versions WHERE bundle_id = $1", Params(bundleId));
  if (rows.empty()) return std::nullopt;
  return rows.front().Text(0);
}

std::map<std::string, UserDataValue> Store::GetUserData(const std::string& playerId,
                                                        const std::vector<std::string>& keys) {
  ConnectionPool::Lease db = pool_.Acquire();
  std::map<std::string, UserDataValue> data;
  // Shared by both branches, so their SELECTs must keep the same column order: key, value,
  // permission, time.
  auto add = [&](const SqlRows& rows) {
    for (const SqlRow& row : rows) data[row.Text(0)] = UserDataValue{row.Text(1), row.Text(2), row.Int(3)};
  };
  if (keys.empty()) {
    add(db->Execute(
        "SELECT data_key, data_value, permission, updated_at FROM user_data WHERE player_id = $1 ORDER BY data_key",
        Params(playerId)));
    return data;
  }
  for (const std::string& key : keys) {
    add(db->Execute(
        "SELECT data_key, data_value, permission, updated_at FROM user_data WHERE player_id = $1 AND data_key = $2",
        Params(playerId, key)));
  }
  return data;
}

// Pairs are applied in the order given, so the last one wins for a repeated key: a value for "a"
// followed by "a" without a value leaves "a" absent. Rewriting a key also replaces its permission
// and time, even when the value is the same.
void Store::UpdateUserData(const std::string& playerId,
                           const std::vector<std::pair<std::string, std::optional<std::string>>>& values,
                           const std::string& permission, std::int64_t now) {
  InTransaction(pool_, [&](Connection& db) {
    for (const auto& [key, value] : values) {
      if (!value) {
        db.Execute("DELETE FROM user_data WHERE player_id = $1 AND data_key = $2", Params(playerId, key));
        continue;
      }
      db.Execute(
          "INSERT INTO user_data (player_id, data_key, data_value, permission, updated_at) VALUES ($1, $2, $3, $4, "
          "$5) ON CONFLICT (player_id, data_key) DO UPDATE SET data_value = excluded.data_value, permission = "
          "excluded.permission, updated_at = excluded.updated_at",
          Params(playerId, key, *value, permission, now));
    }
  });
}

// In the conflict branch, statistics.value is the stored value and excluded.value the new one. A
// player with 50 set at time 100 keeps time 100 when 50 is sent again at 200, and so keeps their
// place among ties; 60 sent at 300 stores 60 with time 300. Lower values are stored too, so
// dropping to 40 and returning to 50 counts from the return.
void Store::UpdateStatistics(const std::string& playerId,
                             const std::vector<std::pair<std::string, std::int64_t>>& values, std::int64_t now) {
  InTransaction(pool_, [&](Connection& db) {
    for (const auto& [name, value] : values) {
      db.Execute(
          "INSERT INTO statistics (player_id, name, value, updated_at) VALUES ($1, $2, $3, $4) ON CONFLICT "
          "(player_id, name) DO UPDATE SET updated_at = CASE WHEN statistics.value = excluded.value THEN "
          "statistics.updated_at ELSE excluded.updated_at END, value = excluded.value",
          Params(playerId, name, value, now));
    }
  });
}

std::map<std::string, std::int64_t> Store::GetStatistics(const std::string& playerId,
                                                         const std::vector<std::string>& names) {
  ConnectionPool::Lease db = pool_.Acquire();
  std::map<std::string, std::int64_t> values;
  if (names.empty()) {
    for (const SqlRow& row : db->Execute("SELECT name, value FROM statistics WHERE player_id = $1", Params(playerId))) {
      values.emplace(row.Text(0), row.Int(1));
    }
    return values;
  }
  for (const std::string& name : names) {
    const SqlRows rows =
        db->Execute("SELECT value FROM statistics WHERE player_id = $1 AND name = $2", Params(playerId, name));
    if (!rows.empty()) values.emplace(name, rows.front().Int(0));
  }
  return values;
}

// The start is both the OFFSET of the query and the first position, which keeps the positions true
// on later pages. A start beyond the last row gives an empty list.
std::vector<RankedEntry> Store::GlobalLeaderboard(const std::string& statistic, std::int64_t start,
                                                  std::int64_t count) {
  ConnectionPool::Lease db = pool_.Acquire();
  return ReadRanked(db->Execute(kRankedPage, Params(statistic, count, start)), start);
}

// Works in three steps: read the player's value and its time, count the players ahead, then fetch
// the page that begins a little above. The count equals the player's 0-based position because both
// queries use the same order.
std::vector<RankedEntry> Store::LeaderboardAroundPlayer(const std::string& statistic, const std::string& playerId,
                                                        std::int64_t count) {
  ConnectionPool::Lease db = pool_.Acquire();
  const SqlRows own = db->Execute("SELECT value, updated_at FROM statistics WHERE player_id = $1 AND name = $2",
                                  Params(playerId, statistic));
  if (own.empty()) return {};
  const std::int64_t ahead =
      db->Execute(kCountAhead, Params(statistic, own.front().Int(0), own.front().Int(1), playerId)).front().Int(0);
  // With a count of 10, up to four rows come before the player: 7 ahead gives start 3 and
  // positions 3 to 12. With 2 ahead the result would be -2, so it is held at 0 and the player sits
  // nearer the top. Near the bottom the page is not moved up, so it may hold fewer than count
  // rows.
  const std::int64_t start = std::max<std::int64_t>(0, ahead - (count - 1) / 2);
  return ReadRanked(db->Execute(kRankedPage, Params(statistic, count, start)), start);
}

// Positions start at 0 because they are ranks within this group, not global ones. Friends are
// matched by a subquery, not a join, so a player without friends still sees their own row. The
// limit counts from the top, so the player may fall outside the page.
std::vector<RankedEntry> Store::FriendsLeaderboard(const std::string& statistic, const std::string& playerId,
                                                   std::int64_t count) {
  ConnectionPool::Lease db = pool_.Acquire();
  return ReadRanked(
      db->Execute("SELECT s.player_id, p.display_name, s.value FROM statistics s JOIN players p ON p.id = "
                  "s.player_id WHERE s.name = $1 AND p.deleted_at IS NULL AND (s.player_id = $2 OR s.player_id IN "
                  "(SELECT friend_id FROM friends WHERE player_id = $2)) ORDER BY s.value DESC, s.updated_at, "
                  "s.player_id LIMIT $3",
                  Params(statistic, playerId, count)),
      0);
}

// A player cannot befriend themselves. Both lookups finish and give back their connections before
// the transaction begins.
bool Store::AddFriends(const std::string& playerId, const std::string& friendId) {
  if (playerId == friendId || !FindPlayer(playerId) || !FindPlayer(friendId)) return false;
  InTransaction(pool_, [&](Connection& db) {
    // Friendship is stored as two rows, one for each direction, because FriendsLeaderboard reads
    // only the rows where the asking player is player_id. The transaction keeps the pair together,
    // and DO NOTHING lets a repeated call succeed and fill in a missing direction.
    for (const auto& [a, b] : {std::pair{playerId, friendId}, std::pair{friendId, playerId}}) {
      db.Execute("INSERT INTO friends (player_id, friend_id) VALUES ($1, $2) ON CONFLICT DO NOTHING", Params(a, b));
    }
  });
  return true;
}

}  // namespace backend
