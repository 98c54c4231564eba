// The login of the game's start: from the login module's start to `Connected`, over the game's client, HTTP on
// loopback and the embedded server on SQLite. The engine is driven by real elapsed time, as the game's frame loop
// drives it, and the client delivers from the frame; the module's own time limits therefore count real seconds.
// `FirstStart` makes a new account on a new device each time; `LaterStart` starts from the cached profile of the
// same device and returns to its account. The time per iteration is the login's; report the median of repetitions
// (--benchmark_repetitions=10).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "backend/embedded/EmbeddedServer.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/serialization/JsonSerializator.h"
#include "core/timer/CoroutineTimer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/diagnostics/LogCapture.h"
#include "engine/platform/FakePlatform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "packages/backend_client/BackendClient.h"
#include "packages/backend_client/HttpTransport.h"
#include "services/login/PlayfabAuthManager.h"
#include "services/login/PlayfabLoginId.h"

namespace {
using Clock = std::chrono::steady_clock;
using namespace packages::backend_client;

class LoginRig {
 public:
  LoginRig() {
    char pattern[] = "/tmp/leaprun-bench-login-XXXXXX";
    folder = mkdtemp(pattern);
    engine::Engine::Settings settings;
    settings.platform = &platform;
    engine = std::make_unique<engine::Engine>(settings);
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    prefs = std::make_unique<engine::KeyValueStore>(folder + "/prefs.sqlite");
    engine::PlayerPrefs::SetCurrent(prefs.get());
    timer = engine::GameObject::Create("CoroutineTimer")->AddComponent<Corvane::Core::CoroutineTimer>();
    backend::EmbeddedServerOptions options;
    options.databaseFile = folder + "/backend.db";
    server = backend::EmbeddedServer::Start(std::move(options));
    config->titleId = "leaprun";
    platform.SetAdvertisingIdAnswer("", false, "Advertising identifier is not available on this platform");
  }
  ~LoginRig() {
    auth.reset();
    client.reset();
    server.reset();
    engine.reset();
    engine::PlayerPrefs::ResetForTests();
    prefs.reset();
    Corvane::Core::Dispatcher::ResetForTests();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }

  /// A new client and login module, started and run until connected; false when the login failed.
  bool LogIn() {
    auth.reset();
    client = std::make_unique<BackendClient>(std::make_unique<HttpTransport>(HttpTransportSettings{server->BaseUrl()}));
    auth = std::make_unique<Corvane::Playfab::PlayfabAuthManager>(
        *client, config, Corvane::Playfab::PlayfabAuthServices{.timer = timer, .serializator = &cache});
    auto init = auth->Init();
    Clock::time_point last = Clock::now();
    while (init->CurrentState() == Corvane::Core::PromiseState::Pending) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      const Clock::time_point now = Clock::now();
      engine->Step(engine::SecondsToTicks(std::chrono::duration<double>(now - last).count()));
      last = now;
      client->Update();
    }
    return auth->Connected().Value();
  }

  void NewDevice() {
    platform.SetDeviceUniqueIdentifier(std::to_string(++devices) + "0123456789abcdef0123456789abcdef");
    cache.Delete<Corvane::Playfab::PlayfabProfile>();
    cache.Delete<Corvane::Playfab::PlayfabLoginId>();
  }

 private:
  std::string folder;
  engine::LogCapture logs{true};
  engine::FakePlatform platform;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::KeyValueStore> prefs;
  Corvane::Core::CoroutineTimer* timer = nullptr;
  Corvane::LocalCacheManager::JsonSerializator cache;
  std::shared_ptr<Corvane::Playfab::PlayfabConfig> config = std::make_shared<Corvane::Playfab::PlayfabConfig>();
  std::unique_ptr<backend::EmbeddedServer> server;
  std::unique_ptr<BackendClient> client;
  std::unique_ptr<Corvane::Playfab::PlayfabAuthManager> auth;
  int devices = 0;
};

void FirstStart(benchmark::State& state) {
  LoginRig rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.NewDevice();
    state.ResumeTiming();
    if (!rig.LogIn()) state.SkipWithError("the login did not connect");
  }
}
BENCHMARK(FirstStart)->Unit(benchmark::kMillisecond)->UseRealTime();

void LaterStart(benchmark::State& state) {
  LoginRig rig;
  rig.NewDevice();
  if (!rig.LogIn()) state.SkipWithError("the first login did not connect");
  for (auto _ : state) {
    if (!rig.LogIn()) state.SkipWithError("the login did not connect");
  }
}
BENCHMARK(LaterStart)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
