/*
 * Plays one slot machine spin: it checks the bet, draws a face by weight, moves the credits and
 * records the bet in one transaction on the locked wallet. The bet and the rules are read before
 * that transaction, and nothing is drawn until the checks have passed.
 */
#include <array>
#include <cmath>
#include <string>

#include "backend/functions/FunctionParameter.h"
#include "backend/functions/LotteryFunctions.h"
#include "backend/functions/SecureDraw.h"
#include "backend/functions/WalletLedger.h"
#include "backend/store/Store.h"

namespace backend {
namespace {

// One face by its weight among all faces; the settings guarantee a positive total.
const SlotFace& DrawFace(const std::vector<SlotFace>& slots) {
  // The roll walks through the weights, subtracting each one it passes. With weights 5, 3 and 2 a
  // roll of 6 passes the first, leaving 1, and stops at the second.
  std::uint64_t total = 0;
  for (const SlotFace& face : slots) total += static_cast<std::uint64_t>(face.chance);
  std::uint64_t roll = SecureUniform(total);
  for (const SlotFace& face : slots) {
    const auto chance = static_cast<std::uint64_t>(face.chance);
    if (roll < chance) return face;
    roll -= chance;
  }
  return slots.back();
}

engine::Json Roll(FunctionContext& context, const LotteryFunctionSettings& settings, const engine::Json& parameter) {
  const std::int64_t bet = IntegerField(ParameterObject(parameter, "RollSlotMachine"), "bet", "RollSlotMachine");
  const LotteryRules rules = ReadLotteryRules(context.store);
  return InTransaction(context.store.Pool(), [&](Connection& db) {
    LockedWallet wallet = LockWallet(db, context.playerId);
    // Holds `wallet` by reference, so each answer shows the balance at the time of the call:
    // untouched in a refusal, settled after a spin.
    auto answer = [&](int code, const std::string& error, std::int64_t reward, double multiplier) {
      return engine::Json{{"code", code},
                          {"error", error},
                          {"reward", reward},
                          {"multiplier", multiplier},
                          {"wallet", WalletJson(wallet)}};
    };
    if (rules.slots.empty()) return answer(404, "There is no slot machine", 0, 0);
    // Checked after locking, so the balance cannot drop between this test and the debit.
    if (bet < 1 || bet > settings.maxSlotBet || bet > wallet.quibCredits) {
      return answer(400, "The bet must be from 1 to " + std::to_string(settings.maxSlotBet) + " and within the balance",
                    0, 0);
    }
    const SlotFace& face = DrawFace(rules.slots);
    // Both factors are bounded (the bet by the limit, the multiplier by the settings), so the product fits.
    const auto reward = static_cast<std::int64_t>(std::floor(static_cast<long double>(bet) * face.multiplier));
    // Stake and win are booked as two changes with their own reasons. A bet of 15 at 1.5 takes 15
    // and pays 22, the half credit being rounded down.
    ChangeBalance(db, context.playerId, wallet, -bet, "RollSlotMachine:bet", context.nowMillis);
    ChangeBalance(db, context.playerId, wallet, reward, "RollSlotMachine:win", context.nowMillis);
    db.Execute("INSERT INTO slot_bets (player_id, bet, multiplier, reward, created_at) VALUES ($1, $2, $3, $4, $5)",
               std::array<SqlValue, 5>{context.playerId, bet, engine::Json(face.multiplier).dump(), reward,
                                       context.nowMillis});
    return answer(200, "", reward, face.multiplier);
  });
}

}  // namespace

void AddSlotMachineFunctions(FunctionRegistry& functions, const LotteryFunctionSettings& settings) {
  functions.Add("RollSlotMachine", [settings](FunctionContext& context, const engine::Json& parameter) {
    return Roll(context, settings, parameter);
  });
}

}  // namespace backend
