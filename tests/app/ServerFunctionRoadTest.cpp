/*
 * Follows one player's balance through a grant, a spend, a refused spend and a refresh, and
 * compares what the server answers with what the wallet module shows and caches. Calls finish
 * asynchronously, so each is followed by client updates until its callback or promise reports.
 * Login comes first, because the functions act on the calling player's id.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "RoadFixture.h"
#include "core/interfaces/Wallet.h"
#include "core/serialization/JsonSerializator.h"
#include "services/wallet/WalletManager.h"

namespace {

using Corvane::Core::CloudScriptResponseCode;
using Corvane::Core::Wallet;
using namespace packages::backend_client;

// What "SpendQuibs" answers.
struct SpendAnswer {
  // Starts at 0, so an answer that was never filled in cannot pass for a 200.
  std::int32_t code = 0;
  Wallet wallet;

  ENGINE_RECORD(SpendAnswer, code, wallet)
};

// One server call's whole road: the wallet module over the server-function module over the game's client, HTTP on
// loopback, the embedded server with the game's own functions and a real SQLite file.
class ServerFunctionRoadTest : public app_testing::GameRoadFixture {
 protected:
  void SetUp() override {
    OpenRoad("road");
    // A failed assertion inside OpenRoad returns only from OpenRoad, so SetUp has to ask before it
    // starts a server in that folder.
    if (HasFatalFailure()) return;
    backend::EmbeddedServerOptions options;
    // The test's own way to fill a wallet; the game's functions only take from it.
    options.functions.Add("GrantForTest", [](backend::FunctionContext& context, const engine::Json& parameter) {
      backend::InTransaction(context.store.Pool(), [&](backend::Connection& db) {
        // The country is fixed because the test later expects the wallet to report it. A missing
        // amount grants 0.
        db.Execute("INSERT INTO wallets (player_id, quib_credits, country) VALUES ($1, $2, 'NL')",
                   std::array<backend::SqlValue, 2>{context.playerId, parameter.value<std::int64_t>("amount", 0)});
      });
      return engine::Json::object();
    });
    // The options are moved away here, so functions must be added before this call.
    StartGameServer(std::move(options));
  }

  template <class T>
  std::pair<T, CloudScriptResponseCode> Run(const std::string& name, const engine::Json& args) {
    std::optional<std::pair<T, CloudScriptResponseCode>> answer;
    functions->ExecuteCloudScript<T>(name, args, true)->Done([&](const auto& value) { answer = value; });
    UpdateUntil([&] { return answer.has_value(); });
    // A timeout fails the test inside UpdateUntil but still returns here, so an absent answer
    // becomes a default pair instead of an access to an empty optional.
    return answer.value_or(std::pair<T, CloudScriptResponseCode>{});
  }
};

TEST_F(ServerFunctionRoadTest, ASpendReachesTheServerAndTheWalletShowsItsBalance) {
  bool loggedIn = false;
  client->LoginWithCustomID(
      {"road-device", "", true, std::nullopt}, [&](const LoginResult&) { loggedIn = true; }, nullptr);
  UpdateUntil([&] { return loggedIn; });
  // The extra parentheses stop the macro from splitting its argument at the comma inside the
  // braces.
  ASSERT_EQ((Run<SpendAnswer>("GrantForTest", {{"amount", 120}}).second), CloudScriptResponseCode::OK);

  Corvane::LocalCacheManager::JsonSerializator cache;
  Corvane::WalletManager::WalletManager wallet(functions.get(), &cache);
  std::vector<std::int32_t> shown;
  // Subscribed before Init so that the first loaded balance is recorded too.
  wallet.Credits().OnValueChanged().Subscribe([&](const std::int32_t& value) { shown.push_back(value); });
  auto init = wallet.Init();
  UpdateUntil([&] { return init->CurrentState() == Corvane::Core::PromiseState::Resolved; });
  EXPECT_EQ(wallet.Country(), "NL");

  // The argument is JSON text wrapped in a JSON string, unlike the plain object given to
  // "GrantForTest".
  const auto spent = Run<SpendAnswer>("SpendQuibs", engine::Json(engine::Json{{"amount", 45}}.dump()));
  ASSERT_EQ(spent.second, CloudScriptResponseCode::OK);
  ASSERT_EQ(spent.first.code, 200);
  // The wallet takes over the server's balance, 120 - 45 = 75, and does no subtraction of its own.
  wallet.ForceRefresh(spent.first.wallet.quibCredits);

  const auto refused = Run<SpendAnswer>("SpendQuibs", engine::Json(engine::Json{{"amount", 500}}.dump()));
  EXPECT_EQ(refused.first.code, 400) << "more than the balance";
  EXPECT_EQ(refused.first.wallet.quibCredits, 75);

  bool refreshed = false;
  wallet.Refresh()->Done([&] { refreshed = true; });
  UpdateUntil([&] { return refreshed; });
  // 120 comes from Init, the first 75 from ForceRefresh and the second from Refresh: an unchanged
  // value is still announced, and the refused spend adds no entry.
  EXPECT_EQ(shown, (std::vector<std::int32_t>{120, 75, 75}));
  EXPECT_EQ(cache.Deserialize<Wallet>()->quibCredits, 75);
}

}  // namespace
