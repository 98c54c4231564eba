#pragma once

#include "core/promises/Promise.h"
#include "engine/events/Event.h"
#include "rewards/lottery/LotteryHandler.h"
#include "rewards/lottery/LotteryModels.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ZentavoSDK::Lottery {
/// The daily number raffle: the player registers tickets of chosen numbers for the next raffle and claims what the
/// drawn numbers won. The server draws and pays. The handler also keeps the SDK's estimate of the server's clock,
/// restarted from the server's `now` by every answer that brings data and run on real time in between. Main thread
/// only.
class DailyLotteryHandler : public LotteryHandler {
 public:
  /// The server's answer to "RegisterDailyLottery".
  struct RegisterTicketResponse : Models::Response {
    Models::DailyLotteryData data;

    ENGINE_RECORD_DERIVED(RegisterTicketResponse, Models::Response, data)
  };

  /// `realtime` is the seconds of real time since start-up (the engine's clock when empty).
  DailyLotteryHandler(Corvane::Core::ICloudScriptManager* scripts, Corvane::Core::IWalletManager* wallet,
                      std::shared_ptr<Configs::LotteryConfig> config, std::function<double()> realtime = {});

  /// Raised after a registration or a claim has replaced the data.
  engine::Event<>& OnDataUdpated() { return onDataUdpated; }

  /// The estimated server time in Unix seconds; the device's clock before the first answer.
  std::int64_t Now() const;
  /// Derived from the data and the clock at each read; reading it changes nothing.
  Models::DailyLotteryState State() const;
  bool IsCurrentRaffleEnded() const;
  /// Negative once the raffle time has passed; zero without data.
  std::chrono::seconds GetTimeTillNextRaffle() const;
  const Configs::DailyLotteryConfig& GetConfig() const { return config->dailyLottery; }
  /// The tickets the raffle still takes (not clamped).
  std::int32_t GetAvaialbleTicketAmountLeft() const;
  /// The tickets for the next raffle; without data, logs an error and is empty.
  std::vector<Models::Ticket> GetCurrentTickets() const;
  std::vector<Models::DailyRaffleHistory> GetHistory() const;
  std::optional<Models::DailyRaffleHistory> GetLastRaffle() const;

  /// Reads the data from the server unless the next raffle is still ahead; rejects with the status's name.
  Corvane::Core::Ref<Corvane::Core::IPromise<>> FetchLotteryData();
  /// Registers a ticket of `numbers` for the next raffle; the server checks them. Rejects with the server's message,
  /// or with the status's name when the call failed.
  Corvane::Core::Ref<Corvane::Core::IPromise<>> RegisterTicket(const std::vector<std::int32_t>& numbers);
  /// Claims the ended raffle's reward; rejects as `RegisterTicket`.
  Corvane::Core::Ref<Corvane::Core::IPromise<Models::DailyRaffleResult>> ClaimReward();

  const std::optional<Models::DailyLotteryData>& Data() const { return data; }

 private:
  void TakeData(const Models::DailyLotteryData& answer);
  double Realtime() const;

  /// The real time at which `data` last arrived.
  double secondsSinceLastServerTimeReceived = 0;
  engine::Event<> onDataUdpated;
  std::optional<Models::DailyLotteryData> data;
  std::function<double()> realtime;
  std::shared_ptr<char> lifetime = std::make_shared<char>();
};
}  // namespace ZentavoSDK::Lottery
