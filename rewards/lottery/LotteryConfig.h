#pragma once

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZentavoSDK::Lottery::Configs {
/// One prize of an instant lottery: an amount of Quibs and its chance.
struct RewardConfig {
  std::int32_t amount = 0;
  std::int32_t chance = 0;

  ENGINE_RECORD(RewardConfig, amount, chance)
};

/// What unlocks a lottery: active when `type` is not empty and `targetAmount` is not 0.
struct Condition {
  std::string type;
  std::int32_t targetAmount = 0;

  bool IsActive() const { return !type.empty() && targetAmount != 0; }

  ENGINE_RECORD(Condition, type, targetAmount)
};

/// One instant lottery. The client reads its id, attempts, condition, first prize and consolation bounds; the rest
/// is the server's.
struct InstantLotteryConfig {
  std::string id;
  std::int32_t maximumAttempts = 0;
  std::int32_t cooldownMinutes = 0;
  std::vector<RewardConfig> possibleRewards;
  Condition condition;
  bool isSuper = false;
  bool giveConsolatoryPrize = false;
  std::int32_t minConsolatoryPrize = 0;
  std::int32_t maxConsolatoryPrize = 0;

  ENGINE_RECORD(InstantLotteryConfig, id, maximumAttempts, cooldownMinutes, possibleRewards, condition, isSuper,
                giveConsolatoryPrize, minConsolatoryPrize, maxConsolatoryPrize)
};

/// The reward of a raffle ticket that guessed `numbersGuessed` numbers.
struct RewardForNumberGuess {
  std::int32_t numbersGuessed = 0;
  std::int32_t reward = 0;

  ENGINE_RECORD(RewardForNumberGuess, numbersGuessed, reward)
};

/// The daily raffle; the client reads only `maximumTicketsPerRaffle`.
struct DailyLotteryConfig {
  std::vector<RewardForNumberGuess> rewardsPerGuessedNumber;
  std::int32_t maximumTicketsPerRaffle = 5;
  std::int32_t numbersToPickAmount = 4;
  std::int32_t totalNumbersAmount = 55;
  std::int32_t historySize = 30;
  std::int32_t cooldownHours = 24;

  ENGINE_RECORD(DailyLotteryConfig, rewardsPerGuessedNumber, maximumTicketsPerRaffle, numbersToPickAmount,
                totalNumbersAmount, historySize, cooldownHours)
};

/// One face of the slot machine.
struct SlotMachineReward {
  std::int32_t chance = 0;
  float multiplier = 0;

  ENGINE_RECORD(SlotMachineReward, chance, multiplier)
};

struct SlotMachineConfig {
  std::vector<SlotMachineReward> slots;

  ENGINE_RECORD(SlotMachineConfig, slots)
};

/// The lottery settings, filled from the title data "LotteryConfig". The last four fields travel with the record;
/// this client never reads them.
struct LotteryConfig {
  std::vector<InstantLotteryConfig> instantLotteries;
  DailyLotteryConfig dailyLottery;
  SlotMachineConfig slotMachine;
  bool showWithdrawButton = false;
  bool testMode = false;
  bool resetCounterOnDaySkip = false;
  std::int32_t dayInSeconds = 5184000;

  ENGINE_RECORD(LotteryConfig, instantLotteries, dailyLottery, slotMachine, showWithdrawButton, testMode,
                resetCounterOnDaySkip, dayInSeconds)
};
}  // namespace ZentavoSDK::Lottery::Configs
