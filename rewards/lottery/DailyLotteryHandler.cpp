/*
 * Keeps the last raffle data the server sent and derives the raffle's state, the time left and the
 * server clock from it. A server call checks that the handler still lives, then the call's status,
 * then the response's own code if it has one, and only after that replaces the data through
 * TakeData. Registering and claiming also raise the update event before their promise resolves, so
 * listeners run with the new data already in place.
 */
#include "rewards/lottery/DailyLotteryHandler.h"

#include "engine/core/Time.h"
#include "engine/diagnostics/Log.h"
#include "rewards/lottery/InvalidOperationException.h"

#include <cmath>

namespace ZentavoSDK::Lottery {
using Corvane::Core::CloudScriptResponseCode;
using Corvane::Core::Promise;
using Corvane::Core::Ref;
using Models::DailyLotteryData;
using Models::DailyLotteryState;

namespace {
// Nothing is thrown here: the status's name becomes the message of an exception object that a
// promise can be rejected with.
Corvane::Core::Error FailedCall(CloudScriptResponseCode status) {
  return std::make_exception_ptr(InvalidOperationException(Corvane::Core::CloudScriptResponseCodeName(status)));
}
}  // namespace

DailyLotteryHandler::DailyLotteryHandler(Corvane::Core::ICloudScriptManager* scripts,
                                         Corvane::Core::IWalletManager* wallet,
                                         std::shared_ptr<Configs::LotteryConfig> config,
                                         std::function<double()> realtime)
    : LotteryHandler(scripts, wallet, std::move(config)), realtime(std::move(realtime)) {}

// Only the difference between two readings is used, so the clock's zero point does not matter, but
// both readings must come from the same clock.
double DailyLotteryHandler::Realtime() const {
  return realtime ? realtime() : static_cast<double>(engine::Time::RealtimeSinceStartup());
}

std::int64_t DailyLotteryHandler::Now() const {
  if (!data) {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  // Server time of the last answer plus the whole seconds that have run since. With `now` = 1000
  // received at 20.0 and read at 25.9, this gives 1000 + trunc(5.9) = 1005.
  return data->now + static_cast<std::int64_t>(std::trunc(Realtime() - secondsSinceLastServerTimeReceived));
}

// A raffle time equal to Now() already counts as ended; without data nothing has ended.
bool DailyLotteryHandler::IsCurrentRaffleEnded() const { return data && data->nextRaffleTimestamp <= Now(); }

DailyLotteryState DailyLotteryHandler::State() const {
  if (!data || data->tickets.empty()) return DailyLotteryState::AcceptingTickets;
  // An ended raffle whose reward is not ready falls through to the ticket count. With a maximum of
  // 3, three tickets then give WaitingForRaffleResults and two give AcceptingTickets, whether or
  // not the raffle time has passed.
  if (IsCurrentRaffleEnded() && data->rewardIsReady) return DailyLotteryState::ReadyToClaimReward;
  if (static_cast<std::int64_t>(data->tickets.size()) >= config->dailyLottery.maximumTicketsPerRaffle) {
    return DailyLotteryState::WaitingForRaffleResults;
  }
  return DailyLotteryState::AcceptingTickets;
}

std::chrono::seconds DailyLotteryHandler::GetTimeTillNextRaffle() const {
  if (!data) return std::chrono::seconds(0);
  return std::chrono::seconds(data->nextRaffleTimestamp - Now());
}

std::int32_t DailyLotteryHandler::GetAvaialbleTicketAmountLeft() const {
  // Before the first answer no ticket counts as held, so the full maximum is reported.
  const auto held = static_cast<std::int32_t>(data ? data->tickets.size() : 0);
  return config->dailyLottery.maximumTicketsPerRaffle - held;
}

std::vector<Models::Ticket> DailyLotteryHandler::GetCurrentTickets() const {
  if (!data) {
    engine::Log::Error("Do FetchLotterySummary first, no data available");
    return {};
  }
  return data->tickets;
}

std::vector<Models::DailyRaffleHistory> DailyLotteryHandler::GetHistory() const {
  return data ? data->raffleHistory : std::vector<Models::DailyRaffleHistory>{};
}

std::optional<Models::DailyRaffleHistory> DailyLotteryHandler::GetLastRaffle() const {
  if (!data || data->raffleHistory.empty()) return std::nullopt;
  // Taking the last entry as the latest relies on the history being ordered from oldest to newest.
  return data->raffleHistory.back();
}

// The clock reading and the data belong together: Now() adds the time since this reading to the
// answer's `now`. Replacing the data alone would count the time before the answer twice.
void DailyLotteryHandler::TakeData(const DailyLotteryData& answer) {
  secondsSinceLastServerTimeReceived = Realtime();
  data = answer;
}

Ref<Corvane::Core::IPromise<>> DailyLotteryHandler::FetchLotteryData() {
  // Without data the time left is zero, so the first call does reach the server. Later calls
  // resolve at once with the held data until the raffle time is reached.
  if (GetTimeTillNextRaffle() > std::chrono::seconds(0)) return Promise<>::Resolved();
  Ref<Promise<>> result = Promise<>::Create();
  std::weak_ptr<char> alive = lifetime;
  scripts->ExecuteCloudScript<DailyLotteryData>("GetDailyLotteryData", engine::Json(), false, false)
      ->Done([this, alive, result](const std::pair<DailyLotteryData, CloudScriptResponseCode>& answer) {
        // `lifetime` goes with the handler, so once `alive` has expired no member may be touched.
        // FailedCall needs only the status, so the promise can still be rejected.
        if (alive.expired() || answer.second != CloudScriptResponseCode::OK) {
          return result->Reject(FailedCall(answer.second));
        }
        TakeData(answer.first);
        result->Resolve();
      });
  return result;
}

Ref<Corvane::Core::IPromise<>> DailyLotteryHandler::RegisterTicket(const std::vector<std::int32_t>& numbers) {
  Ref<Promise<>> result = Promise<>::Create();
  Models::Ticket ticket;
  ticket.numbers = numbers;
  std::weak_ptr<char> alive = lifetime;
  scripts->ExecuteCloudScript<RegisterTicketResponse>("RegisterDailyLottery", ticket, true, false)
      ->Done([this, alive, result](const std::pair<RegisterTicketResponse, CloudScriptResponseCode>& answer) {
        const auto& [response, status] = answer;
        if (alive.expired() || status != CloudScriptResponseCode::OK) return result->Reject(FailedCall(status));
        // The status tells whether the call came through, the code whether the server accepted the
        // ticket. A refusal leaves the held data as it was and raises no event.
        if (response.code != 200) return result->Reject(Corvane::Core::MakeError(response.error));
        TakeData(response.data);
        onDataUdpated.Raise();
        result->Resolve();
      });
  return result;
}

Ref<Corvane::Core::IPromise<Models::DailyRaffleResult>> DailyLotteryHandler::ClaimReward() {
  Ref<Promise<Models::DailyRaffleResult>> result = Promise<Models::DailyRaffleResult>::Create();
  std::weak_ptr<char> alive = lifetime;
  scripts
      ->ExecuteCloudScript<Models::DailyLotteryRewardResponse>("ClaimDailyLotteryReward", engine::Json(), true, false)
      ->Done(
          [this, alive, result](const std::pair<Models::DailyLotteryRewardResponse, CloudScriptResponseCode>& answer) {
            const auto& [response, status] = answer;
            if (alive.expired() || status != CloudScriptResponseCode::OK) return result->Reject(FailedCall(status));
            if (response.code != 200) return result->Reject(Corvane::Core::MakeError(response.error));
            // The wallet gets its value from this answer before the event and the promise, so code
            // reacting to either runs after the refresh call.
            wallet->ForceRefresh(response.wallet.quibCredits);
            Models::DailyRaffleResult claimed;
            claimed.ActualNumbers = response.raffle.numbers;
            claimed.PlayerTickets = response.ticketResults;
            claimed.TotalReward = response.totalReward;
            claimed.UnixTimestamp = response.raffle.timestamp;
            TakeData(response.data);
            onDataUdpated.Raise();
            result->Resolve(claimed);
          });
  return result;
}
}  // namespace ZentavoSDK::Lottery
