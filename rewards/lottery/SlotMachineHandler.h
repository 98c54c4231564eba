#pragma once

#include "core/promises/Promise.h"
#include "rewards/lottery/LotteryHandler.h"
#include "rewards/lottery/LotteryModels.h"

#include <cstdint>

namespace ZentavoSDK::Lottery {
/// The slot machine: a bet of Quibs for a multiplier the server draws. Main thread only.
class SlotMachineHandler : public LotteryHandler {
 public:
  /// What "RollSlotMachine" is sent.
  struct SlotMachineRequest {
    std::int32_t bet = 0;

    ENGINE_RECORD(SlotMachineRequest, bet)
  };

  /// The server's answer to "RollSlotMachine".
  struct SlotMachineResponse : Models::Response {
    std::int32_t reward = 0;
    float multiplier = 0;
    Corvane::Core::Wallet wallet;

    ENGINE_RECORD_DERIVED(SlotMachineResponse, Models::Response, reward, multiplier, wallet)
  };

  struct SlotMachineResult {
    bool success = false;
    float multiplier = 0;
    std::int32_t reward = 0;

    ENGINE_RECORD(SlotMachineResult, success, multiplier, reward)
  };

  using LotteryHandler::LotteryHandler;

  /// Spins for `betAmount`. A bet of 0 or less, or above the balance, fails without asking the server. Never rejects.
  Corvane::Core::Ref<Corvane::Core::IPromise<SlotMachineResult>> Spin(std::int32_t betAmount);
  const Configs::SlotMachineConfig& GetConfig() const { return config->slotMachine; }

 private:
  std::shared_ptr<char> lifetime = std::make_shared<char>();
};
}  // namespace ZentavoSDK::Lottery
