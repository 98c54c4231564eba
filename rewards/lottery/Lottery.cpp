/*
 * Brings the lotteries up and holds them in one static State that the class's static methods
 * share. Init starts the SDK, SetUp then picks the modules and creates the settings object, and
 * Load fills the settings, builds the handlers and fetches the instant lotteries, then the raffle
 * data. The initialized flag is set only after that last fetch succeeds; until then the handler
 * accessors throw.
 */
#include "rewards/lottery/Lottery.h"

#include "core/app/App.h"
#include "core/interfaces/ICloudConfigManager.h"
#include "core/promises/Error.h"
#include "rewards/lottery/InvalidOperationException.h"
#include "rewards/sdk/Zentavo.h"

namespace ZentavoSDK::Lottery {
using Corvane::Core::Promise;
using Corvane::Core::PromiseState;
using Corvane::Core::Ref;

// The module pointers are not owned. The instant handler's clock reads from `daily`, so those two
// handlers have to be replaced together.
struct Lottery::State {
  std::shared_ptr<Configs::LotteryConfig> config;
  bool initialized = false;
  Corvane::Core::ICloudConfigManager* cloudConfig = nullptr;
  Corvane::Core::ICloudScriptManager* scripts = nullptr;
  Corvane::Core::IWalletManager* wallet = nullptr;
  std::unique_ptr<InstantLotteryHandler> instantLotteries;
  std::unique_ptr<DailyLotteryHandler> daily;
  std::unique_ptr<SlotMachineHandler> slotMachine;
  Ref<Promise<>> initPromise;
  SdkStart sdkStart;
  Services services;
};

Lottery::State& Lottery::state() {
  static State state;
  return state;
}

const std::exception_ptr& Lottery::NotInitializedException() {
  static const std::exception_ptr error = std::make_exception_ptr(
      InvalidOperationException("Lottery is not initialized. Call Lottery.Init().Done(() => {}) first!"));
  return error;
}

void Lottery::SetSdkStart(SdkStart start) { state().sdkStart = std::move(start); }

void Lottery::SetServices(Services services) { state().services = services; }

void Lottery::ResetForTests() { state() = State{}; }

bool Lottery::Initialized() { return state().initialized; }

const std::shared_ptr<Configs::LotteryConfig>& Lottery::Config() { return state().config; }

// The check uses the flag, not the pointer, because the handlers already exist while their first
// data is still on its way.
InstantLotteryHandler& Lottery::Instant() {
  if (!state().initialized) std::rethrow_exception(NotInitializedException());
  return *state().instantLotteries;
}

DailyLotteryHandler& Lottery::Daily() {
  if (!state().initialized) std::rethrow_exception(NotInitializedException());
  return *state().daily;
}

SlotMachineHandler& Lottery::SlotMachine() {
  if (!state().initialized) std::rethrow_exception(NotInitializedException());
  return *state().slotMachine;
}

Ref<Corvane::Core::IPromise<>> Lottery::Init() {
  State& s = state();
  // The promise also records how far loading has got: none means the SDK must be started, a
  // rejected one means a new load, and a pending or resolved one is shared with the caller.
  if (!s.initPromise) {
    s.initPromise = Promise<>::Create();
    Ref<Promise<>> promise = s.initPromise;
    auto ready = [promise] { SetUp(promise); };
    if (s.sdkStart) {
      s.sdkStart(ready);
    } else {
      Zentavo::Init(ready);
    }
    return promise;
  }
  // The promise is rejected only from Load, so SetUp has already run. The modules and the settings
  // object are kept, and a new promise is needed because the old one is settled.
  if (s.initPromise->CurrentState() == PromiseState::Rejected) {
    s.initPromise = Promise<>::Create();
    Ref<Promise<>> promise = s.initPromise;
    Load(promise);
    return promise;
  }
  return s.initPromise;
}

void Lottery::SetUp(const Ref<Promise<>>& promise) {
  State& s = state();
  Corvane::Core::IApp* app = Corvane::Core::App<>::Core();
  s.cloudConfig = s.services.cloudConfig;
  s.scripts = s.services.scripts;
  s.wallet = s.services.wallet;
  // Without an application the gaps stay null. Load then rejects if scripts or wallet are missing,
  // but goes on without a config manager.
  if (app) {
    if (!s.cloudConfig) s.cloudConfig = app->GetModule<Corvane::Core::ICloudConfigManager>();
    if (!s.scripts) s.scripts = app->GetModule<Corvane::Core::ICloudScriptManager>();
    if (!s.wallet) s.wallet = app->GetModule<Corvane::Core::IWalletManager>();
  }
  // Must exist before Load, which reads the settings into this object and hands the same one to
  // the handlers.
  s.config = std::make_shared<Configs::LotteryConfig>();
  Load(promise);
}

void Lottery::Load(const Ref<Promise<>>& promise) {
  State& s = state();
  if (!s.scripts || !s.wallet) {
    // Without them no handler could reach the server; the caller hears it instead of a crash later.
    promise->Reject(Corvane::Core::MakeError("Lottery needs the cloud-script and wallet modules"));
    return;
  }
  auto loaded = [promise] {
    State& current = state();
    if (current.initPromise != promise) return;  // a newer load owns the lotteries
    current.daily = std::make_unique<DailyLotteryHandler>(current.scripts, current.wallet, current.config);
    // The raffle handler is built first because it keeps the estimated server time that the
    // instant lotteries measure their cooldowns on.
    DailyLotteryHandler* daily = current.daily.get();
    current.instantLotteries = std::make_unique<InstantLotteryHandler>(current.scripts, current.wallet, current.config,
                                                                       [daily] { return daily->Now(); });
    current.slotMachine = std::make_unique<SlotMachineHandler>(current.scripts, current.wallet, current.config);
    // FetchLotteries does not reject, so a failed call leaves the buffer empty and loading
    // continues. The raffle fetch alone decides whether the promise resolves or rejects.
    current.instantLotteries->FetchLotteries()->Done([promise, daily](const std::vector<Models::InstantLotteryState>&) {
      daily->FetchLotteryData()->Then(
          [promise] {
            state().initialized = true;
            promise->Resolve();
          },
          [promise](const Corvane::Core::Error& error) { promise->Reject(error); });
    });
  };
  // With no config manager the handlers run on the settings' initial values.
  if (!s.cloudConfig) {
    loaded();
    return;
  }
  // Runs `loaded` whether or not the settings could be read, so a failed read does not by itself
  // fail the load.
  s.cloudConfig->LoadConfig(*s.config)->Always(loaded);
}
}  // namespace ZentavoSDK::Lottery
