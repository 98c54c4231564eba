#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace backend {

/// One prize of an instant lottery: `amount` Quibs, drawn with `chance` percent.
struct LotteryPrize {
  std::int64_t amount = 0;
  std::int64_t chance = 0;
};

/// One instant lottery as the server runs it. A player makes up to `maximumAttempts` attempts; the last one starts
/// a cooldown of `cooldownMinutes`, after which the attempts start again from 0. A draw that hits no prize pays a
/// consolation amount from `minConsolatoryPrize` to `maxConsolatoryPrize` when `giveConsolatoryPrize`, else 0. An
/// active condition (a `conditionType` naming another lottery, and a target above 0) keeps the lottery locked until
/// the player has entered that other lottery `conditionTarget` times.
struct InstantLotteryRule {
  std::string id;
  std::int64_t maximumAttempts = 1;
  std::int64_t cooldownMinutes = 0;
  std::vector<LotteryPrize> prizes;
  std::string conditionType;
  std::int64_t conditionTarget = 0;
  bool giveConsolatoryPrize = false;
  std::int64_t minConsolatoryPrize = 1;
  std::int64_t maxConsolatoryPrize = 1;

  bool HasCondition() const { return !conditionType.empty() && conditionTarget != 0; }
};

/// The daily number raffle: each ticket holds `numbersToPick` distinct numbers from 1 to `totalNumbers`; a player
/// registers up to `maximumTickets` per raffle; a raffle is drawn every `cooldownHours`, and a ticket that guessed
/// n numbers wins the reward listed for n (nothing when none is listed).
struct DailyRaffleRule {
  std::vector<std::pair<std::int64_t, std::int64_t>> rewardsPerGuessedNumber;  // (numbers guessed, reward)
  std::int64_t maximumTickets = 5;
  std::int64_t numbersToPick = 4;
  std::int64_t totalNumbers = 55;
  std::int64_t historySize = 30;
  std::int64_t cooldownHours = 24;

  /// The reward of a ticket that guessed `guessed` numbers.
  std::int64_t RewardFor(std::int64_t guessed) const;
  std::int64_t PeriodSeconds() const { return cooldownHours * 3600; }
};

/// One face of the slot machine: drawn with weight `chance`, it pays the bet times `multiplier`.
struct SlotFace {
  std::int64_t chance = 0;
  double multiplier = 0;
};

/// The lottery settings of the title data "LotteryConfig", checked whole when read.
struct LotteryRules {
  std::vector<InstantLotteryRule> instantLotteries;
  DailyRaffleRule dailyLottery;
  std::vector<SlotFace> slots;

  /// The instant lottery `id`, or null.
  const InstantLotteryRule* FindInstant(const std::string& id) const;

  /// Reads and checks the title-data value. Throws `std::invalid_argument` naming the first field at fault.
  static LotteryRules FromTitleData(const std::string& text);
};

}  // namespace backend
