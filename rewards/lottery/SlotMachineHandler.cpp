/*
 * Checks a bet against the local balance, has the server roll it, and turns a refused bet or a
 * failed answer into a resolved result with success false, so callers test that flag. The wallet
 * takes its new balance before the result resolves.
 */
#include "rewards/lottery/SlotMachineHandler.h"

namespace ZentavoSDK::Lottery {
using Corvane::Core::CloudScriptResponseCode;
using Corvane::Core::Promise;
using Corvane::Core::Ref;

Ref<Corvane::Core::IPromise<SlotMachineHandler::SlotMachineResult>> SlotMachineHandler::Spin(std::int32_t betAmount) {
  if (betAmount <= 0 || wallet->Credits().Value() < betAmount) {
    return Promise<SlotMachineResult>::Resolved(SlotMachineResult{});
  }
  Ref<Promise<SlotMachineResult>> result = Promise<SlotMachineResult>::Create();
  std::weak_ptr<char> alive = lifetime;
  scripts->ExecuteCloudScript<SlotMachineResponse>("RollSlotMachine", SlotMachineRequest{betAmount}, true, false)
      ->Done([this, alive, result](const std::pair<SlotMachineResponse, CloudScriptResponseCode>& answer) {
        const auto& [response, status] = answer;
        // The lifetime is tested first because the wallet is reached through this, which may be
        // gone when the answer comes.
        if (alive.expired() || status != CloudScriptResponseCode::OK || response.code != 200) {
          return result->Resolve(SlotMachineResult{});
        }
        wallet->ForceRefresh(response.wallet.quibCredits);
        result->Resolve(SlotMachineResult{true, response.multiplier, response.reward});
      });
  return result;
}
}  // namespace ZentavoSDK::Lottery
