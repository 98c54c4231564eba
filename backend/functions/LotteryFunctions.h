#pragma once

#include <cstdint>

#include "backend/functions/LotteryRules.h"
#include "backend/service/FunctionRegistry.h"

namespace backend {

class Store;

/// Tunables of the lottery functions.
struct LotteryFunctionSettings {
  /// A paid enrolment or raffle claim asked again within this time answers the first answer again and pays nothing
  /// more: the client resends a call whose answer it lost.
  std::int64_t repeatWindowMillis = 10'000;
  /// The largest bet "RollSlotMachine" takes.
  std::int64_t maxSlotBet = 100'000;
};

/// Adds the lottery functions, configured from the title data "LotteryConfig" (no lotteries and the default raffle
/// when it is missing; a value that does not pass `LotteryRules::FromTitleData` fails the functions, except the
/// raffle read). Every draw uses the system's secure generator; every payment changes the wallet and writes its
/// ledger row in the transaction that decides it. The answers:
/// - "GetInstantLotteries" → {instantLotteries: [{attemptsMade, unlockTimestamp, id, conditionCounter}]}, one per
///   configured lottery;
/// - "EnrollInstantLottery" (the lottery id as text) → {code, error, reward, state, affectedLotteries, wallet}:
///   200 with the paid prize, 404 for an unknown lottery, 403 while its condition locks it, 429 with no attempt
///   left before its cooldown ends;
/// - "GetDailyLotteryData" → the raffle data {nextRaffleId, tickets, raffleHistory, nextRaffleTimestamp,
///   rewardIsReady, now}; it always answers and never writes;
/// - "RegisterDailyLottery" ({id, numbers}) → {code, error, data}: 200 with the ticket added, 400 for numbers the
///   raffle does not take, 409 when the raffle is full or an ended raffle waits to be claimed;
/// - "ClaimDailyLotteryReward" → {code, error, data, totalReward, ticketResults, raffle, wallet}: 200 with the
///   ended raffle drawn and paid, 404 when none waits;
/// - "RollSlotMachine" ({bet}) → {code, error, reward, multiplier, wallet}: 200 with the bet taken and the win paid,
///   400 for a bet below 1, above the limit or above the balance, 404 without a slot machine.
void AddLotteryFunctions(FunctionRegistry& functions, const LotteryFunctionSettings& settings);

/// The lottery settings of the title data; the defaults when there are none. Throws `FunctionError` when they do
/// not read.
LotteryRules ReadLotteryRules(Store& store);

void AddInstantLotteryFunctions(FunctionRegistry& functions, const LotteryFunctionSettings& settings);
void AddDailyRaffleFunctions(FunctionRegistry& functions, const LotteryFunctionSettings& settings);
void AddSlotMachineFunctions(FunctionRegistry& functions, const LotteryFunctionSettings& settings);

}  // namespace backend
