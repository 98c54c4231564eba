/*
 * Reads and changes a player's Quib balance in the wallets table, with a wallet_ledger row for
 * each change. A caller that pays or takes Quibs first gets the wallet from LockWallet and then
 * passes that struct to ChangeBalance in the same transaction, because the new balance is computed
 * from the struct and not from the database. ReadWallet serves answers that change nothing.
 */
#include "backend/functions/WalletLedger.h"

#include <array>

namespace backend {

namespace {

constexpr const char* kSelectWallet = "SELECT quib_credits, country FROM wallets WHERE player_id = $1";

LockedWallet WalletOf(const SqlRow& row) {
  LockedWallet wallet;
  wallet.quibCredits = row.Int(0);
  if (!row.IsNull(1)) wallet.country = row.Text(1);
  return wallet;
}

}  // namespace

LockedWallet LockWallet(Connection& db, const std::string& playerId) {
  const std::array<SqlValue, 1> player{playerId};
  // SQLite's write transaction already holds the whole database.
  const char* select = db.Dialect() == SqlDialect::Postgres
                           ? "SELECT quib_credits, country FROM wallets WHERE player_id = $1 FOR UPDATE"
                           : kSelectWallet;
  SqlRows rows = db.Execute(select, player);
  if (rows.empty()) {
    // The first use: another transaction may be creating the same wallet, whose row this one then waits for.
    db.Execute(
        "INSERT INTO wallets (player_id, quib_credits, country) VALUES ($1, 0, NULL) ON CONFLICT (player_id) DO "
        "NOTHING",
        player);
    // Selecting again picks up whichever row won and, on Postgres, locks it, which a skipped
    // insert would not do.
    rows = db.Execute(select, player);
  }
  return WalletOf(rows.front());
}

LockedWallet ReadWallet(Connection& db, const std::string& playerId) {
  const SqlRows rows = db.Execute(kSelectWallet, std::array<SqlValue, 1>{playerId});
  return rows.empty() ? LockedWallet{} : WalletOf(rows.front());
}

void ChangeBalance(Connection& db, const std::string& playerId, LockedWallet& wallet, std::int64_t change,
                   const std::string& reason, std::int64_t nowMillis) {
  if (change == 0) return;
  // The struct changes with the row, so a further change in this transaction starts from the right
  // balance: 50 with a change of -20 stores 30 and logs -20 with balance 30.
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
