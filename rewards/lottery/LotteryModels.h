#pragma once

#include "core/interfaces/Wallet.h"
#include "engine/json/JsonRecord.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace ZentavoSDK::Lottery::Models {
/// The server's state of one instant lottery for this player.
struct InstantLotteryState {
  std::int32_t attemptsMade = 0;
  /// Unix seconds from which the next attempt is allowed.
  std::int64_t unlockTimestamp = 0;
  std::string id;
  /// Progress towards the lottery's condition.
  std::int32_t conditionCounter = 0;

  /// The time left until `unlockTimestamp` on the estimated server clock; zero once it is reached.
  std::chrono::seconds GetCooldown() const;

  ENGINE_RECORD(InstantLotteryState, attemptsMade, unlockTimestamp, id, conditionCounter)
};

enum class LotteryResultType : std::int32_t { Success = 0, ConnectionError = 1, UnknownError = 2, InvalidRequest = 3 };

/// The outcome of an enrolment.
struct LotteryResult {
  LotteryResultType type = LotteryResultType::ConnectionError;
  std::int32_t rewardAmount = 0;

  ENGINE_RECORD(LotteryResult, type, rewardAmount)
};

/// The base of every lottery answer: the function's own result (200 means done) and its message.
struct Response {
  std::int32_t code = 0;
  std::string error;

  ENGINE_RECORD(Response, code, error)
};

struct Ticket {
  std::int32_t id = 0;
  std::vector<std::int32_t> numbers;

  ENGINE_RECORD(Ticket, id, numbers)
};

struct TicketResult {
  Ticket ticket;
  std::int32_t numbersGuessed = 0;
  std::int32_t reward = 0;

  ENGINE_RECORD(TicketResult, ticket, numbersGuessed, reward)
};

/// One drawn raffle: its numbers and when it was drawn (Unix seconds).
struct DailyRaffle {
  std::int32_t id = 0;
  std::vector<std::int32_t> numbers;
  std::int64_t timestamp = 0;

  ENGINE_RECORD(DailyRaffle, id, numbers, timestamp)
};

struct DailyRaffleHistory {
  std::int32_t id = 0;
  std::vector<TicketResult> ticketResults;
  DailyRaffle raffle;

  ENGINE_RECORD(DailyRaffleHistory, id, ticketResults, raffle)
};

/// The player's raffle state as the server last answered it.
struct DailyLotteryData {
  std::int32_t nextRaffleId = 0;
  /// The tickets registered for the next raffle.
  std::vector<Ticket> tickets;
  /// Oldest first.
  std::vector<DailyRaffleHistory> raffleHistory;
  std::int64_t nextRaffleTimestamp = 0;
  bool rewardIsReady = false;
  /// The server's clock when it answered, Unix seconds.
  std::int64_t now = 0;

  ENGINE_RECORD(DailyLotteryData, nextRaffleId, tickets, raffleHistory, nextRaffleTimestamp, rewardIsReady, now)
};

struct DailyLotteryRewardResponse : Response {
  DailyLotteryData data;
  std::int32_t totalReward = 0;
  std::vector<TicketResult> ticketResults;
  DailyRaffle raffle;
  Corvane::Core::Wallet wallet;

  ENGINE_RECORD_DERIVED(DailyLotteryRewardResponse, Response, data, totalReward, ticketResults, raffle, wallet)
};

/// What a raffle claim hands back to the caller.
struct DailyRaffleResult {
  std::vector<std::int32_t> ActualNumbers;
  std::vector<TicketResult> PlayerTickets;
  std::int32_t TotalReward = 0;
  std::int64_t UnixTimestamp = 0;

  ENGINE_RECORD(DailyRaffleResult, ActualNumbers, PlayerTickets, TotalReward, UnixTimestamp)
};

enum class DailyLotteryState : std::int32_t {
  AcceptingTickets = 0,
  WaitingForRaffleResults = 1,
  ReadyToClaimReward = 2
};

/// Part of the set of raffle records; this client neither sends nor reads it.
struct DailyLotterySummary {
  DailyLotteryData data;

  ENGINE_RECORD(DailyLotterySummary, data)
};
}  // namespace ZentavoSDK::Lottery::Models
