#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/embedded/EmbeddedServer.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/interfaces/Wallet.h"
#include "core/serialization/JsonSerializator.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "packages/backend_client/BackendClient.h"
#include "packages/backend_client/HttpTransport.h"
#include "services/cloudscript/PlayfabCloudScriptManager.h"
#include "services/wallet/WalletManager.h"
#include "support/EngineFixture.h"

namespace {

using Corvane::Core::CloudScriptResponseCode;
using Corvane::Core::Wallet;
using namespace packages::backend_client;

// What "SpendQuibs" answers.
struct SpendAnswer {
  std::int32_t code = 0;
  Wallet wallet;

  ENGINE_RECORD(SpendAnswer, code, wallet)
};

// One server call's whole road: the wallet module over the server-function module over the game's client, HTTP on
// loopback, the embedded server with the game's own functions and a real SQLite file.
class ServerFunctionRoadTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    Corvane::Core::Dispatcher::Process();
    char pattern[] = "/tmp/leaprun-road-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    prefs = std::make_unique<engine::KeyValueStore>(folder + "/prefs.sqlite");
    engine::PlayerPrefs::SetCurrent(prefs.get());
    backend::EmbeddedServerOptions options;
    options.databaseFile = folder + "/backend.db";
    // The test's own way to fill a wallet; the game's functions only take from it.
    options.functions.Add("GrantForTest", [](backend::FunctionContext& context, const engine::Json& parameter) {
      backend::InTransaction(context.store.Pool(), [&](backend::Connection& db) {
        db.Execute("INSERT INTO wallets (player_id, quib_credits, country) VALUES ($1, $2, 'NL')",
                   std::array<backend::SqlValue, 2>{context.playerId, parameter.value<std::int64_t>("amount", 0)});
      });
      return engine::Json::object();
    });
    server = backend::EmbeddedServer::Start(std::move(options));
    client = std::make_unique<BackendClient>(std::make_unique<HttpTransport>(HttpTransportSettings{server->BaseUrl()}));
    functions = std::make_unique<Corvane::Playfab::PlayfabCloudScriptManager>(*client);
  }
  void TearDown() override {
    functions.reset();
    client.reset();
    server.reset();
    engine::PlayerPrefs::ResetForTests();
    prefs.reset();
    Corvane::Core::Dispatcher::ResetForTests();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }

  // Runs the client's frame updates until `done` holds (at most ten seconds).
  template <class Done>
  void UpdateUntil(Done done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      client->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(done());
  }

  template <class T>
  std::pair<T, CloudScriptResponseCode> Run(const std::string& name, const engine::Json& args) {
    std::optional<std::pair<T, CloudScriptResponseCode>> answer;
    functions->ExecuteCloudScript<T>(name, args, true)->Done([&](const auto& value) { answer = value; });
    UpdateUntil([&] { return answer.has_value(); });
    return answer.value_or(std::pair<T, CloudScriptResponseCode>{});
  }

  std::string folder;
  std::unique_ptr<engine::KeyValueStore> prefs;
  std::unique_ptr<backend::EmbeddedServer> server;
  std::unique_ptr<BackendClient> client;
  std::unique_ptr<Corvane::Playfab::PlayfabCloudScriptManager> functions;
};

TEST_F(ServerFunctionRoadTest, ASpendReachesTheServerAndTheWalletShowsItsBalance) {
  bool loggedIn = false;
  client->LoginWithCustomID(
      {"road-device", "", true, std::nullopt}, [&](const LoginResult&) { loggedIn = true; }, nullptr);
  UpdateUntil([&] { return loggedIn; });
  ASSERT_EQ((Run<SpendAnswer>("GrantForTest", {{"amount", 120}}).second), CloudScriptResponseCode::OK);

  Corvane::LocalCacheManager::JsonSerializator cache;
  Corvane::WalletManager::WalletManager wallet(functions.get(), &cache);
  std::vector<std::int32_t> shown;
  wallet.Credits().OnValueChanged().Subscribe([&](const std::int32_t& value) { shown.push_back(value); });
  auto init = wallet.Init();
  UpdateUntil([&] { return init->CurrentState() == Corvane::Core::PromiseState::Resolved; });
  EXPECT_EQ(wallet.Country(), "NL");

  const auto spent = Run<SpendAnswer>("SpendQuibs", engine::Json(engine::Json{{"amount", 45}}.dump()));
  ASSERT_EQ(spent.second, CloudScriptResponseCode::OK);
  ASSERT_EQ(spent.first.code, 200);
  wallet.ForceRefresh(spent.first.wallet.quibCredits);

  const auto refused = Run<SpendAnswer>("SpendQuibs", engine::Json(engine::Json{{"amount", 500}}.dump()));
  EXPECT_EQ(refused.first.code, 400) << "more than the balance";
  EXPECT_EQ(refused.first.wallet.quibCredits, 75);

  bool refreshed = false;
  wallet.Refresh()->Done([&] { refreshed = true; });
  UpdateUntil([&] { return refreshed; });
  EXPECT_EQ(shown, (std::vector<std::int32_t>{120, 75, 75}));
  EXPECT_EQ(cache.Deserialize<Wallet>()->quibCredits, 75);
}

}  // namespace
