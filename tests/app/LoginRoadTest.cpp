/*
 * Runs the login module over real HTTP on loopback, first against an embedded server with a SQLite
 * file and then against backends that refuse or never answer. A behaviour on a persistent object
 * pumps the client each frame, and the tests step frames until a promise settles or a limit of
 * engine time passes. StartLogin can be called repeatedly: it replaces the client and the module
 * but keeps the configuration, cache, timer and preferences, which is how a second start of the
 * game is played. The offline test ends with a race, to show that the game runs without a login.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/common/RaceSession.h"
#include "backend/embedded/EmbeddedServer.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/interfaces/Wallet.h"
#include "core/serialization/JsonSerializator.h"
#include "core/timer/CoroutineTimer.h"
#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "packages/backend_client/BackendClient.h"
#include "packages/backend_client/HttpTransport.h"
#include "race/racer/Controller.h"
#include "services/cloudscript/PlayfabCloudScriptManager.h"
#include "services/login/PlayfabAuthManager.h"
#include "services/wallet/WalletManager.h"
#include "support/EngineFixture.h"

namespace {

using Corvane::Core::CloudActionResult;
using Corvane::Core::PromiseState;
using namespace packages::backend_client;

/// Delivers the client's results once per frame, as the game's frame does.
class ClientPump : public engine::Behaviour {
 public:
  // Borrowed from the fixture, which sets it to null before it destroys the client; frames that
  // run without a client then do nothing.
  BackendClient* client = nullptr;
  void Update() override {
    if (client != nullptr) client->Update();
  }
};

/// A loopback port that takes connections and never answers: a backend that has hung. Closing it resets the
/// connections it holds.
class SilentPort {
 public:
  SilentPort() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The address is zeroed, so the port asked for is 0 and the system picks a free one, which
    // getsockname reads back. Nothing calls accept: the system itself completes connections into
    // the queue of 16, so a caller connects and then waits for an answer in vain.
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(socket_, 16) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "no loopback port";
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentPort() { ::close(socket_); }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int socket_ = -1;
  int port_ = 0;
};

// The login module from its start over the game's client, HTTP on loopback and the embedded server on a real
// SQLite file; the engine runs its tick clock, one frame per millisecond of real time at most.
class LoginRoadTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    Corvane::Core::Dispatcher::Process();
    char pattern[] = "/tmp/leaprun-login-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, which is why the pattern is a writable
    // array and is copied to `folder` only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    prefs = std::make_unique<engine::KeyValueStore>(folder + "/prefs.sqlite");
    engine::PlayerPrefs::SetCurrent(prefs.get());
    // Both outlive the race scene's loading, as the game's persistent objects do.
    engine::GameObject* timerObject = engine::GameObject::Create("CoroutineTimer");
    engine::Object::DontDestroyOnLoad(timerObject);
    timer = timerObject->AddComponent<Corvane::Core::CoroutineTimer>();
    engine::GameObject* pumpObject = engine::GameObject::Create("BackendClient");
    engine::Object::DontDestroyOnLoad(pumpObject);
    pump = pumpObject->AddComponent<ClientPump>();
    config->titleId = "leaprun";
    // The desktop answers no advertising identifier; the device id is the login id.
    Platform().SetAdvertisingIdAnswer("", false, "Advertising identifier is not available on this platform");
  }
  void TearDown() override {
    // The module refers to the client, so it goes first; the pump lets go of the client before
    // that is destroyed, and the server stops last.
    auth.reset();
    pump->client = nullptr;
    client.reset();
    server.reset();
    EngineFixture::TearDown();
    // The preferences are detached before their store closes, and the folder is removed only once
    // the files in it are closed. The error-code overload keeps a failed removal from throwing.
    engine::PlayerPrefs::ResetForTests();
    prefs.reset();
    Corvane::Core::Dispatcher::ResetForTests();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }

  void StartServer() {
    backend::EmbeddedServerOptions options;
    // The database lies in the test's own folder, so an account lasts across several logins of one
    // test and never reaches another test.
    options.databaseFile = folder + "/backend.db";
    server = backend::EmbeddedServer::Start(std::move(options));
  }

  /// The module over a new client of `baseUrl`, started; its init promise.
  Corvane::Core::Ref<Corvane::Core::IPromise<>> StartLogin(const std::string& baseUrl) {
    // The same order as in TearDown: the old module refers to the old client and has to go before
    // it is replaced.
    auth.reset();
    pump->client = nullptr;
    client = std::make_unique<BackendClient>(std::make_unique<HttpTransport>(HttpTransportSettings{baseUrl}));
    pump->client = client.get();
    // The configuration, timer and cache are the fixture's own, so a later start finds what an
    // earlier one stored.
    auth = std::make_unique<Corvane::Playfab::PlayfabAuthManager>(
        *client, config, Corvane::Playfab::PlayfabAuthServices{.timer = timer, .serializator = &cache});
    return auth->Init();
  }

  /// Runs frames until `done` holds or `seconds` of engine time have passed.
  void RunUntil(const std::function<bool()>& done, double seconds) {
    // The limit counts engine time, while HTTP answers take real time. The sleep in the loop gives
    // them that time; without it the frames could use up the limit before an answer arrives.
    // Running out of time is not reported, so callers check the outcome themselves.
    const double end = engine::Time::RealtimeSinceStartup() + seconds;
    while (!done() && engine::Time::RealtimeSinceStartup() < end) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::string folder;
  std::unique_ptr<engine::KeyValueStore> prefs;
  // The timer and the pump belong to their game objects; the fixture only borrows them.
  Corvane::Core::CoroutineTimer* timer = nullptr;
  ClientPump* pump = nullptr;
  Corvane::LocalCacheManager::JsonSerializator cache;
  std::shared_ptr<Corvane::Playfab::PlayfabConfig> config = std::make_shared<Corvane::Playfab::PlayfabConfig>();
  std::unique_ptr<backend::EmbeddedServer> server;
  std::unique_ptr<BackendClient> client;
  std::unique_ptr<Corvane::Playfab::PlayfabAuthManager> auth;
};

TEST_F(LoginRoadTest, AFirstStartCreatesTheAccountAndTheNextReturnsToIt) {
  StartServer();
  auto init = StartLogin(server->BaseUrl());
  RunUntil([&] { return init->CurrentState() != PromiseState::Pending; }, 6);
  ASSERT_EQ(init->CurrentState(), PromiseState::Resolved);
  ASSERT_TRUE(auth->Connected().Value());
  ASSERT_NE(auth->Profile(), nullptr);
  const std::string player = auth->Profile()->Id();
  EXPECT_FALSE(player.empty());
  EXPECT_EQ(auth->LoggedInCustomId(), Platform().DeviceUniqueIdentifier());

  // The next start shows the cached profile at once, then logs in to the same account.
  Platform().SetDeviceUniqueIdentifier("fedcba9876543210fedcba9876543210");
  // The device now answers another id, so returning to the same account proves that the login id
  // was kept from the first start.
  init = StartLogin(server->BaseUrl());
  // Checked before any frame runs: the cached profile is enough for LoggedIn, while Connected
  // waits for the backend's answer.
  EXPECT_TRUE(auth->LoggedIn());
  EXPECT_FALSE(auth->Connected().Value());
  RunUntil([&] { return init->CurrentState() != PromiseState::Pending; }, 6);
  ASSERT_TRUE(auth->Connected().Value());
  EXPECT_EQ(auth->Profile()->Id(), player) << "the kept login id, whatever the device answers now";

  bool named = false;
  auth->SetDisplayName("Runner")->Done([&](const Corvane::Core::SetDisplayNameResult& result) {
    named = result == Corvane::Core::SetDisplayNameResult::Success;
  });
  RunUntil([&] { return named; }, 6);
  EXPECT_EQ(auth->Profile()->DisplayName(), "Runner");
}

TEST_F(LoginRoadTest, ARefusedOrSilentBackendEndsTheLoginInTimeAndTheGamePlaysOffline) {
  // Seeds the cache that the wallet module reads further down, where 40 credits are expected with
  // no backend to ask.
  cache.Serialize(Corvane::Core::Wallet{40, "NL"});
  StartServer();
  const std::string closed = server->BaseUrl();
  // Stopping the server leaves an address with a port nobody listens on any more, so connections
  // to it are refused.
  server.reset();
  SilentPort silent;
  struct Case {
    const char* why;
    std::string baseUrl;
    CloudActionResult result;
  };
  const Case cases[] = {
      {"refused", closed, CloudActionResult::UnknownError},
      {"silent", silent.BaseUrl(), CloudActionResult::Timeout},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto init = StartLogin(c.baseUrl);
    std::optional<CloudActionResult> result;
    // An explicit login next to the one from Init: Init hides the failure by resolving, so this
    // call is what shows the reason.
    auth->LoginWithDeviceId()->Done([&](const CloudActionResult& value) { result = value; });
    const double started = engine::Time::RealtimeSinceStartup();
    // Waits one second beyond the limit, so that a late answer is still seen and fails the time
    // check below instead of just being cut off. With a limit of 10 seconds the loop would run up
    // to 11, but only an answer within 10.1 would pass.
    RunUntil([&] { return result.has_value() && init->CurrentState() != PromiseState::Pending; },
             Corvane::Playfab::PlayfabAuthManager::AnswerTimeLimit + 1);
    EXPECT_LE(engine::Time::RealtimeSinceStartup() - started,
              Corvane::Playfab::PlayfabAuthManager::AnswerTimeLimit + 0.1);
    EXPECT_EQ(result, std::optional<CloudActionResult>(c.result));
    EXPECT_EQ(init->CurrentState(), PromiseState::Resolved) << "the start goes on without the backend";
    EXPECT_FALSE(auth->LoggedIn());
    EXPECT_FALSE(auth->Connected().Value());

    // The modules behind the login answer offline: a server function at once, the wallet from its cache.
    Corvane::Playfab::PlayfabCloudScriptManager functions(*client);
    functions.SetAuthentication(auth.get());
    std::optional<Corvane::Core::CloudScriptResponseCode> code;
    functions.ExecuteCloudScript<Corvane::Core::Wallet>("GetWallet", engine::Json::object())
        ->Done([&](const auto& answer) { code = answer.second; });
    // No frame runs between the call and this check, so the refusal has to come at once, without a
    // request that waits for the client's pump.
    EXPECT_EQ(code, std::optional(Corvane::Core::CloudScriptResponseCode::NotLoggedIn));
    Corvane::WalletManager::WalletManager wallet(&functions, &cache);
    auto walletReady = wallet.Init();
    // Also checked without a frame: the wallet's start may not wait for a server.
    EXPECT_EQ(walletReady->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(wallet.Credits().Value(), 40);
  }

  // And a race runs with the login module offline.
  engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
  // The module, its client and the pump stay in place while the race scene loads, so the race runs
  // beside a failed login rather than without a login module.
  leaprun_app::RaceSession session;
  std::string error;
  ASSERT_TRUE(session.RegisterScene("Scenes/MapsRace", false, error)) << error;
  Controller* player = session.StartRace(Engine(), true, error);
  ASSERT_NE(player, nullptr) << error;
  // By the end of these eight seconds the race has to be under way, whatever comes before its
  // start.
  Engine().RunSeconds(8.0);
  EXPECT_TRUE(player->isGamePlaying);
  EXPECT_FALSE(auth->Connected().Value());
}

}  // namespace
