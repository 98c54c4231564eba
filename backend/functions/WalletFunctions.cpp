#include "backend/functions/WalletFunctions.h"

#include <array>
#include <string>

#include "backend/store/Store.h"

namespace backend {
namespace {

struct WalletRow {
  std::int64_t quibCredits = 0;
  engine::Json country;  // null when the backend knows none
};

// Reads the player's wallet inside the caller's transaction, creating an empty one on first use.
WalletRow ReadWallet(Connection& db, const std::string& playerId) {
  const std::array<SqlValue, 1> player{playerId};
  SqlRows rows = db.Execute("SELECT quib_credits, country FROM wallets WHERE player_id = $1", player);
  if (rows.empty()) {
    db.Execute("INSERT INTO wallets (player_id, quib_credits, country) VALUES ($1, 0, NULL)", player);
    return {};
  }
  WalletRow wallet;
  wallet.quibCredits = rows.front().Int(0);
  if (!rows.front().IsNull(1)) wallet.country = rows.front().Text(1);
  return wallet;
}

engine::Json WalletJson(const WalletRow& wallet) {
  return engine::Json{{"quibCredits", wallet.quibCredits}, {"country", wallet.country}};
}

// The amount of a spend: the parameter is the JSON text of {"amount": N}; an object is taken as well.
std::int64_t SpendAmount(const engine::Json& parameter) {
  engine::Json body = parameter;
  if (parameter.is_string()) {
    body = engine::Json::parse(parameter.get<std::string>(), nullptr, false);
  }
  if (!body.is_object() || !body.contains("amount") || !body["amount"].is_number_integer()) {
    throw FunctionError("SpendQuibs needs a whole amount");
  }
  return body["amount"].get<std::int64_t>();
}

}  // namespace

void AddWalletFunctions(FunctionRegistry& functions, std::int64_t maxSpend) {
  functions.Add("GetWallet", [](FunctionContext& context, const engine::Json&) {
    return WalletJson(
        InTransaction(context.store.Pool(), [&](Connection& db) { return ReadWallet(db, context.playerId); }));
  });

  functions.Add("SpendQuibs", [maxSpend](FunctionContext& context, const engine::Json& parameter) {
    const std::int64_t amount = SpendAmount(parameter);
    return InTransaction(context.store.Pool(), [&](Connection& db) {
      WalletRow wallet = ReadWallet(db, context.playerId);
      if (amount < 1 || amount > maxSpend || amount > wallet.quibCredits) {
        return engine::Json{{"code", 400}, {"wallet", WalletJson(wallet)}};
      }
      wallet.quibCredits -= amount;
      db.Execute("UPDATE wallets SET quib_credits = $2 WHERE player_id = $1",
                 std::array<SqlValue, 2>{context.playerId, wallet.quibCredits});
      db.Execute(
          "INSERT INTO wallet_ledger (player_id, change, balance, reason, created_at) VALUES ($1, $2, $3, $4, $5)",
          std::array<SqlValue, 5>{context.playerId, -amount, wallet.quibCredits, std::string("SpendQuibs"),
                                  context.nowMillis});
      return engine::Json{{"code", 200}, {"wallet", WalletJson(wallet)}};
    });
  });
}

}  // namespace backend
