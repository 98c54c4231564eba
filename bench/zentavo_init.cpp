// The rewards SDK's start as the game makes it: `Zentavo::Init` to ready from the shipped boot configuration and its
// 23-link manifest, over the game's type registry and shipped assets. `OverLoopback` speaks HTTP to the embedded
// server on SQLite, the device login included; `InProcess` hands the client's calls straight to the same server's
// service, so it measures the boot of the 23 links (with the login's own work) without the network. The engine is
// driven by real elapsed time, as the game's frame loop drives it. Each iteration starts from a fresh application of
// a returning player (privacy accepted, cached profile); unloading it is not timed. Report the median of repetitions
// (--benchmark_repetitions=10).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/common/GameTypes.h"
#include "app/common/InProcessBackend.h"
#include "app/common/RewardsServices.h"
#include "core/dispatcher/Dispatcher.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Ticks.h"
#include "engine/diagnostics/Log.h"
#include "engine/platform/FakePlatform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "packages/ad_network/SimulatedAdNetwork.h"
#include "packages/backend_client/BackendClient.h"
#include "rewards/sdk/Zentavo.h"

namespace {
using Clock = std::chrono::steady_clock;
using ZentavoSDK::Zentavo;

class SdkRig {
 public:
  SdkRig() {
    engine::Log::SetStderrMuted(true);
    char pattern[] = "/tmp/leaprun-bench-sdk-XXXXXX";
    folder = mkdtemp(pattern);
    platform.SetAdvertisingIdAnswer("", false, "Advertising identifier is not available on this platform");
    engine::Engine::Settings settings;
    settings.platform = &platform;
    engine = std::make_unique<engine::Engine>(settings);
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    leaprun_app::RegisterGameTypes(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    prefs = std::make_unique<engine::KeyValueStore>(folder + "/prefs.sqlite");
    engine::PlayerPrefs::SetCurrent(prefs.get());
    engine::PlayerPrefs::SetInt("privacy_policy_accepted", 1);
    RewardsServices::Options options;
    options.databaseFile = folder + "/backend.db";
    services = RewardsServices::Start(options);
  }
  ~SdkRig() {
    Zentavo::ResetForTests();
    inProcessClient.reset();
    services.reset();
    engine.reset();
    engine::PlayerPrefs::ResetForTests();
    prefs.reset();
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
    Corvane::Core::Dispatcher::ResetForTests();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }

  /// Installs a client that calls the embedded server's service in this process.
  void UseInProcessBackend() {
    inProcessClient = std::make_unique<packages::backend_client::BackendClient>(
        MakeInProcessBackendTransport(services->Server()->GetService()));
    packages::backend_client::BackendClient::SetCurrent(inProcessClient.get());
  }

  /// Starts the SDK and runs frames until it is ready; false when it failed or took over ten seconds.
  bool Start() {
    bool ready = false;
    bool failed = false;
    Zentavo::Init([&ready] { ready = true; }, [&failed](const std::exception&) { failed = true; });
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    Clock::time_point last = Clock::now();
    while (!ready && !failed && Clock::now() < deadline) {
      const Clock::time_point now = Clock::now();
      engine->Step(engine::SecondsToTicks(std::chrono::duration<double>(now - last).count()));
      last = now;
      if (inProcessClient) inProcessClient->Update();
      if (!ready) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return ready;
  }

  /// Unloads the SDK's application, as before a new start.
  void Stop() {
    Zentavo::ResetForTests();
    engine->Step(1);
  }

 private:
  std::string folder;
  engine::FakePlatform platform;
  std::unique_ptr<engine::Engine> engine;
  engine::TypeRegistry registry;
  std::unique_ptr<engine::KeyValueStore> prefs;
  std::unique_ptr<RewardsServices> services;
  std::unique_ptr<packages::backend_client::BackendClient> inProcessClient;
};

void Run(benchmark::State& state, bool inProcess) {
  SdkRig rig;
  if (inProcess) rig.UseInProcessBackend();
  if (!rig.Start()) {
    state.SkipWithError("the SDK did not start");
    return;
  }
  rig.Stop();
  for (auto _ : state) {
    if (!rig.Start()) {
      state.SkipWithError("the SDK did not start");
      break;
    }
    state.PauseTiming();
    rig.Stop();
    state.ResumeTiming();
  }
}

void ZentavoInitToReadyOverLoopback(benchmark::State& state) { Run(state, false); }
void ZentavoInitToReadyInProcess(benchmark::State& state) { Run(state, true); }

BENCHMARK(ZentavoInitToReadyOverLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZentavoInitToReadyInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
