#include "backend/functions/WalletFunctions.h"

#include <string>

#include "backend/functions/WalletLedger.h"
#include "backend/store/Store.h"

namespace backend {
namespace {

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
  // Reading a wallet changes nothing, so it never waits behind the writers.
  functions.Add("GetWallet", [](FunctionContext& context, const engine::Json&) {
    return InReadTransaction(context.store.Pool(),
                             [&](Connection& db) { return WalletJson(ReadWallet(db, context.playerId)); });
  });

  functions.Add("SpendQuibs", [maxSpend](FunctionContext& context, const engine::Json& parameter) {
    const std::int64_t amount = SpendAmount(parameter);
    return InTransaction(context.store.Pool(), [&](Connection& db) {
      LockedWallet wallet = LockWallet(db, context.playerId);
      if (amount < 1 || amount > maxSpend || amount > wallet.quibCredits) {
        return engine::Json{{"code", 400}, {"wallet", WalletJson(wallet)}};
      }
      ChangeBalance(db, context.playerId, wallet, -amount, "SpendQuibs", context.nowMillis);
      return engine::Json{{"code", 200}, {"wallet", WalletJson(wallet)}};
    });
  });
}

}  // namespace backend
