#include "backend/functions/WalletLedger.h"

#include <array>

namespace backend {

LockedWallet LockWallet(Connection& db, const std::string& playerId) {
  const std::array<SqlValue, 1> player{playerId};
  db.Execute(
      "INSERT INTO wallets (player_id, quib_credits, country) VALUES ($1, 0, NULL) ON CONFLICT (player_id) DO NOTHING",
      player);
  // SQLite's write transaction already holds the whole database.
  const char* select = db.Dialect() == SqlDialect::Postgres
                           ? "SELECT quib_credits, country FROM wallets WHERE player_id = $1 FOR UPDATE"
                           : "SELECT quib_credits, country FROM wallets WHERE player_id = $1";
  const SqlRows rows = db.Execute(select, player);
  LockedWallet wallet;
  wallet.quibCredits = rows.front().Int(0);
  if (!rows.front().IsNull(1)) wallet.country = rows.front().Text(1);
  return wallet;
}

void ChangeBalance(Connection& db, const std::string& playerId, LockedWallet& wallet, std::int64_t change,
                   const std::string& reason, std::int64_t nowMillis) {
  if (change == 0) return;
  wallet.quibCredits += change;
  db.Execute("UPDATE wallets SET quib_credits = $2 WHERE player_id = $1",
             std::array<SqlValue, 2>{playerId, wallet.quibCredits});
  db.Execute("INSERT INTO wallet_ledger (player_id, change, balance, reason, created_at) VALUES ($1, $2, $3, $4, $5)",
             std::array<SqlValue, 5>{playerId, change, wallet.quibCredits, reason, nowMillis});
}

engine::Json WalletJson(const LockedWallet& wallet) {
  return engine::Json{{"quibCredits", wallet.quibCredits}, {"country", wallet.country}};
}

}  // namespace backend
