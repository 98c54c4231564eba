#pragma once

#include "core/interfaces/ICloudConfigManager.h"
#include "core/promises/Promise.h"
#include "rewards/lottery/DailyLotteryHandler.h"
#include "rewards/lottery/InstantLotteryHandler.h"
#include "rewards/lottery/LotteryConfig.h"
#include "rewards/lottery/SlotMachineHandler.h"

#include <exception>
#include <functional>
#include <memory>

namespace ZentavoSDK::Lottery {
/// The SDK's lotteries: loads their settings from the title data "LotteryConfig" once the SDK runs, then the
/// instant lotteries and the raffle data, and offers the three handlers that share those settings. A load that
/// failed (no connection) is run again by the next `Init`; once ready, the lotteries stay ready. Main thread only.
class Lottery {
 public:
  /// Starts the SDK and runs `ready` once it is up.
  using SdkStart = std::function<void(std::function<void()> ready)>;

  /// Starts or joins the loading; resolves once the lotteries are ready, rejects when this load failed.
  static Corvane::Core::Ref<Corvane::Core::IPromise<>> Init();
  static bool Initialized();
  /// The shared settings; null before the first load has begun.
  static const std::shared_ptr<Configs::LotteryConfig>& Config();

  /// The handlers. Each throws `NotInitializedException()` while `Initialized` is false.
  static InstantLotteryHandler& Instant();
  static DailyLotteryHandler& Daily();
  static SlotMachineHandler& SlotMachine();

  /// The one error object the handlers throw before the lotteries are ready.
  static const std::exception_ptr& NotInitializedException();

  /// The modules the lotteries use; those left null are looked up from the application at set-up.
  struct Services {
    Corvane::Core::ICloudConfigManager* cloudConfig = nullptr;
    Corvane::Core::ICloudScriptManager* scripts = nullptr;
    Corvane::Core::IWalletManager* wallet = nullptr;
  };

  /// How `Init` starts the SDK: `Zentavo::Init` unless set.
  static void SetSdkStart(SdkStart start);
  static void SetServices(Services services);

  /// Forgets every state, handler and promise. Tests only.
  static void ResetForTests();

 private:
  struct State;
  static State& state();
  static void SetUp(const Corvane::Core::Ref<Corvane::Core::Promise<>>& promise);
  static void Load(const Corvane::Core::Ref<Corvane::Core::Promise<>>& promise);
};
}  // namespace ZentavoSDK::Lottery
