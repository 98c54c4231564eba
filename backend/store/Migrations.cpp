#include "backend/store/Migrations.h"

#include <array>
#include <span>
#include <string_view>

#include "backend/store/StoreError.h"

namespace backend {
namespace {

struct Migration {
  std::int64_t version;
  std::span<const std::string_view> statements;
};

// Written once for both engines: BIGINT and TEXT only, no engine-specific syntax.
constexpr std::array<std::string_view, 11> kInitialSchema = {
    "CREATE TABLE players (id TEXT PRIMARY KEY, display_name TEXT, created_at BIGINT NOT NULL, deleted_at BIGINT)",
    "CREATE TABLE custom_ids (custom_id TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id))",
    "CREATE INDEX custom_ids_player ON custom_ids (player_id)",
    "CREATE TABLE sessions (ticket_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id), "
    "expires_at BIGINT NOT NULL)",
    "CREATE INDEX sessions_player ON sessions (player_id)",
    "CREATE TABLE title_data (data_key TEXT PRIMARY KEY, data_value TEXT NOT NULL)",
    "CREATE TABLE user_data (player_id TEXT NOT NULL REFERENCES players(id), data_key TEXT NOT NULL, "
    "data_value TEXT NOT NULL, permission TEXT NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (player_id, "
    "data_key))",
    "CREATE TABLE statistics (player_id TEXT NOT NULL REFERENCES players(id), name TEXT NOT NULL, "
    "value BIGINT NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (player_id, name))",
    "CREATE INDEX statistics_rank ON statistics (name, value DESC, updated_at, player_id)",
    "CREATE TABLE friends (player_id TEXT NOT NULL REFERENCES players(id), friend_id TEXT NOT NULL REFERENCES "
    "players(id), PRIMARY KEY (player_id, friend_id))",
    "CREATE TABLE catalogue_items (catalogue TEXT NOT NULL, item_id TEXT NOT NULL, data TEXT NOT NULL, "
    "PRIMARY KEY (catalogue, item_id))",
};

constexpr std::array<std::string_view, 1> kLiveVersions = {
    "CREATE TABLE live_versions (bundle_id TEXT PRIMARY KEY, version TEXT NOT NULL)",
};

// The rewards-currency wallet: one balance per player, and one ledger row per change of it.
constexpr std::array<std::string_view, 3> kWallets = {
    "CREATE TABLE wallets (player_id TEXT PRIMARY KEY REFERENCES players(id), quib_credits BIGINT NOT NULL, "
    "country TEXT)",
    "CREATE TABLE wallet_ledger (player_id TEXT NOT NULL REFERENCES players(id), change BIGINT NOT NULL, "
    "balance BIGINT NOT NULL, reason TEXT NOT NULL, created_at BIGINT NOT NULL)",
    "CREATE INDEX wallet_ledger_player ON wallet_ledger (player_id, created_at)",
};

// What the game reports of a player: the ads watched and the install referrer, one row per report.
constexpr std::array<std::string_view, 4> kReports = {
    "CREATE TABLE ad_reports (player_id TEXT NOT NULL REFERENCES players(id), kind TEXT NOT NULL, placement TEXT, "
    "advertisement_id TEXT NOT NULL, build_number BIGINT NOT NULL, created_at BIGINT NOT NULL)",
    "CREATE INDEX ad_reports_player ON ad_reports (player_id, created_at)",
    "CREATE TABLE install_referrers (player_id TEXT NOT NULL REFERENCES players(id), referrer TEXT NOT NULL, "
    "build_number BIGINT NOT NULL, client_installed BIGINT NOT NULL, created_at BIGINT NOT NULL)",
    "CREATE INDEX install_referrers_player ON install_referrers (player_id, created_at)",
};

// The player's quest and achievement records as the server judges them, and when their progress budget was last
// spent.
constexpr std::array<std::string_view, 1> kProgress = {
    "CREATE TABLE player_progress (player_id TEXT PRIMARY KEY REFERENCES players(id), data TEXT NOT NULL, "
    "budget_since BIGINT NOT NULL)",
};

// The lotteries: each player's instant-lottery states (with the last paid answer, for retried enrolments), the
// raffle tickets, the drawn raffles (one draw per raffle for every player), the paid raffle claims and the slot bets.
constexpr std::array<std::string_view, 7> kLotteries = {
    "CREATE TABLE instant_lottery_states (player_id TEXT NOT NULL REFERENCES players(id), lottery_id TEXT NOT NULL, "
    "attempts_made BIGINT NOT NULL, unlock_timestamp BIGINT NOT NULL, condition_counter BIGINT NOT NULL, "
    "entered_at BIGINT NOT NULL, last_answer TEXT, PRIMARY KEY (player_id, lottery_id))",
    "CREATE TABLE raffle_tickets (player_id TEXT NOT NULL REFERENCES players(id), raffle_id BIGINT NOT NULL, "
    "ticket_id BIGINT NOT NULL, numbers TEXT NOT NULL, raffle_at BIGINT NOT NULL, created_at BIGINT NOT NULL, "
    "PRIMARY KEY (player_id, raffle_id, ticket_id))",
    "CREATE TABLE raffle_draws (raffle_id BIGINT PRIMARY KEY, numbers TEXT NOT NULL, raffle_at BIGINT NOT NULL)",
    "CREATE TABLE raffle_claims (player_id TEXT NOT NULL REFERENCES players(id), raffle_id BIGINT NOT NULL, "
    "total_reward BIGINT NOT NULL, history TEXT NOT NULL, answer TEXT NOT NULL, claimed_at BIGINT NOT NULL, "
    "PRIMARY KEY (player_id, raffle_id))",
    "CREATE TABLE slot_bets (player_id TEXT NOT NULL REFERENCES players(id), bet BIGINT NOT NULL, "
    "multiplier TEXT NOT NULL, reward BIGINT NOT NULL, created_at BIGINT NOT NULL)",
    "CREATE INDEX slot_bets_player ON slot_bets (player_id, created_at)",
    "CREATE INDEX raffle_claims_recent ON raffle_claims (player_id, claimed_at)",
};

// Sign-ins linked to an account besides its custom ids: at most one Facebook identity per account (never its token),
// and the devices linked to it.
constexpr std::array<std::string_view, 3> kLinkedSignIns = {
    "CREATE TABLE facebook_ids (facebook_id TEXT PRIMARY KEY, player_id TEXT NOT NULL UNIQUE REFERENCES players(id), "
    "full_name TEXT NOT NULL)",
    "CREATE TABLE device_ids (platform TEXT NOT NULL, device_id TEXT NOT NULL, player_id TEXT NOT NULL REFERENCES "
    "players(id), PRIMARY KEY (platform, device_id))",
    "CREATE INDEX device_ids_player ON device_ids (player_id)",
};

// Each player's state of each offer of the offer wall: accepted when, confirmed by its provider, paid (and how much),
// removed.
constexpr std::array<std::string_view, 1> kOffers = {
    "CREATE TABLE offer_states (player_id TEXT NOT NULL REFERENCES players(id), offer_id TEXT NOT NULL, "
    "start_timestamp BIGINT NOT NULL, completed BIGINT NOT NULL, claimed BIGINT NOT NULL, deleted BIGINT NOT NULL, "
    "paid_reward BIGINT NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (player_id, offer_id))",
};

constexpr std::array<Migration, 8> kMigrations = {{
    {1, kInitialSchema},
    {2, kLiveVersions},
    {3, kWallets},
    {4, kReports},
    {5, kProgress},
    {6, kLotteries},
    {7, kLinkedSignIns},
    {8, kOffers},
}};

// Any fixed number: the key of the PostgreSQL advisory lock that lets one server migrate at a time.
constexpr std::int64_t kMigrationLock = 7420190029;

}  // namespace

std::int64_t LatestSchemaVersion() { return kMigrations.back().version; }

std::int64_t Migrate(ConnectionPool& pool) {
  ConnectionPool::Lease lease = pool.Acquire();
  Connection& connection = *lease;
  const bool postgres = connection.Dialect() == SqlDialect::Postgres;
  auto lockForMigration = [&] {
    if (postgres) connection.Execute("SELECT pg_advisory_xact_lock($1)", std::array<SqlValue, 1>{kMigrationLock});
  };
  connection.Begin();
  try {
    lockForMigration();
    connection.Execute(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, "
        "applied_at BIGINT NOT NULL)");
    connection.Commit();
  } catch (...) {
    connection.Rollback();
    throw;
  }

  std::int64_t reached = 0;
  for (const Migration& migration : kMigrations) {
    connection.Begin();
    try {
      lockForMigration();
      const std::array<SqlValue, 1> version{migration.version};
      const SqlRows applied = connection.Execute("SELECT version FROM schema_migrations WHERE version = $1", version);
      if (applied.empty()) {
        for (std::string_view statement : migration.statements) connection.Execute(statement);
        connection.Execute("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, 0)", version);
      }
      connection.Commit();
      reached = migration.version;
    } catch (...) {
      try {
        connection.Rollback();
      } catch (...) {
        lease.Discard();
      }
      throw;
    }
  }
  const SqlRows newest = connection.Execute("SELECT MAX(version) FROM schema_migrations");
  if (!newest.empty() && newest.front().Int(0) > reached) {
    throw StoreError("the database's schema is newer than this server knows");
  }
  return reached;
}

}  // namespace backend
