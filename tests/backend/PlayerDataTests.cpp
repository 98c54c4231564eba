/*
 * Drives the backend's player operations from login to reply, and runs every test against both the
 * SQLite and the PostgreSQL store. A test logs in by custom id to get a ticket, passes that ticket
 * with each later call, and checks either the reply or what a second read returns. A few steps go
 * around the operations: title data and seeds are written straight through the store, and raw
 * request bodies go directly to the service. The tests pin down that text survives unchanged, that
 * the ticket alone decides whose data is touched, and that refused input leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BackendFixture.h"
#include "backend/admin/Seed.h"
#include "backend/service/ErrorCode.h"

namespace backend_testing {
namespace {

using backend::ErrorCode;
using engine::Json;

class PlayerDataTests : public BackendFixture {};

// Strings that change what a statement does when spliced into it, or that a careless encoder mangles.
const std::vector<std::string> kHostileStrings = {
    "'; DROP TABLE players; --",
    "Robert'); DELETE FROM user_data WHERE ('1'='1",
    "\" OR \"\"=\"",
    "$1 $2 ?1 ? :name @p",
    "%s%n%x {0} ${HOME}",
    "back\\slash\\'quote",
    "line\nbreak\ttab\r",
    "😀 Ünïcødé 速度",
};

TEST_P(PlayerDataTests, HostileStringsAreStoredAndReadBackUnchanged) {
  for (std::size_t i = 0; i < kHostileStrings.size(); ++i) {
    const std::string& text = kHostileStrings[i];
    const std::string ticket = Login(text);  // as the custom id
    // An empty ticket means the login failed; stopping here keeps the later calls from failing for
    // that reason instead.
    ASSERT_FALSE(ticket.empty()) << text;
    const auto login =
        Call("LoginWithCustomID", {{"CustomId", text}, {"InfoRequestParameters", {{"GetUserAccountInfo", true}}}});
    // Login has already created the account for this id, so a second login must find it. A true
    // here would mean the id was altered on its way in or out.
    EXPECT_FALSE(login.data["NewlyCreated"].get<bool>()) << text;
    EXPECT_EQ(login.data["InfoResultPayload"]["AccountInfo"]["CustomIdInfo"]["CustomId"], text);

    // User data keys may be at most 64 bytes, as the 65-character case further down shows. Every
    // string in the list is shorter than that, so the cut leaves them whole and never splits a
    // UTF-8 character.
    const std::string key = text.substr(0, 64);
    ASSERT_TRUE(Call("UpdateUserData", {{"Data", {{key, text}}}}, ticket).Ok()) << text;
    const auto data = Call("GetUserData", {{"Keys", {key}}}, ticket);
    EXPECT_EQ(data.data["Data"][key]["Value"], text);

    ASSERT_TRUE(
        Call("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", text}, {"Value", 7}}}}}, ticket).Ok());
    const auto statistics = Call("GetPlayerStatistics", {{"StatisticNames", {text}}}, ticket);
    ASSERT_EQ(statistics.data["Statistics"].size(), 1u) << text;
    EXPECT_EQ(statistics.data["Statistics"][0]["StatisticName"], text);

    const auto function = Call("ExecuteCloudScript", {{"FunctionName", "Echo"}, {"FunctionParameter", text}}, ticket);
    EXPECT_EQ(function.data["FunctionResult"], text);

    // Title data belongs to no player, so it is written directly and read back for all strings at
    // once after the loop.
    store->SetTitleData(text, text);
  }
  // Eight distinct ids must give eight players, with the repeated logins adding none. The count
  // has to come before the reader logs in, which would make it nine.
  EXPECT_EQ(store->PlayerCount(), static_cast<std::int64_t>(kHostileStrings.size()));
  const std::string reader = Login("reader");
  const auto titleData = Call("GetTitleData", {{"Keys", kHostileStrings}}, reader);
  for (const std::string& text : kHostileStrings) EXPECT_EQ(titleData.data["Data"][text], text);
}

TEST_P(PlayerDataTests, UserDataIsThePlayersOwnWhateverTheRequestNames) {
  const std::string alice = Login("alice");
  const std::string bob = Login("bob");
  ASSERT_TRUE(Call("UpdateUserData",
                   {{"Data", {{"save_data", "alice's save"}, {"level", "7"}}}, {"Permission", "Public"}}, alice)
                  .Ok());

  const auto own = Call("GetUserData", Json::object(), alice);
  EXPECT_EQ(own.data["Data"].size(), 2u);
  EXPECT_EQ(own.data["Data"]["save_data"]["Value"], "alice's save");
  EXPECT_EQ(own.data["Data"]["save_data"]["Permission"], "Public");
  // This is 1700000000 seconds after the Unix epoch, so the test relies on the backend running
  // with a fixed clock.
  EXPECT_EQ(own.data["Data"]["level"]["LastUpdated"], "2023-11-14T22:13:20.000Z");

  // Bob names alice's id and a key she made public, yet gets a successful reply with no data: the
  // ticket decides whose data is read, not PlayFabId or the permission.
  const auto peek = Call("GetUserData", {{"PlayFabId", PlayerIdOf("alice")}, {"Keys", {"save_data"}}}, bob);
  ASSERT_TRUE(peek.Ok());
  EXPECT_TRUE(peek.data["Data"].empty());
  // The write is accepted as well, but alice's level must still be "7" afterwards.
  ASSERT_TRUE(Call("UpdateUserData", {{"PlayFabId", PlayerIdOf("alice")}, {"Data", {{"level", "1"}}}}, bob).Ok());
  EXPECT_EQ(Call("GetUserData", {{"Keys", {"level"}}}, alice).data["Data"]["level"]["Value"], "7");

  ASSERT_TRUE(Call("UpdateUserData", {{"Data", {{"level", nullptr}}}}, alice).Ok());
  EXPECT_FALSE(Call("GetUserData", Json::object(), alice).data["Data"].contains("level")) << "null removes a key";
}

TEST_P(PlayerDataTests, MalformedWritesAreRefusedAndChangeNothing) {
  const std::string ticket = Login("device-1");
  ASSERT_TRUE(Call("UpdateUserData", {{"Data", {{"kept", "v1"}}}}, ticket).Ok());
  // The keys k0 to k10 are each acceptable alone, so only their number can cause the refusal.
  Json elevenKeys = Json::object();
  for (int i = 0; i < 11; ++i) elevenKeys["k" + std::to_string(i)] = "v";

  struct Case {
    const char* operation;
    Json body;
  };
  // Several cases pair a valid change of "kept" to "v2" with one bad part, so a write that applied
  // the good half would show up in the check after the loop. The limits are probed just past the
  // edge: a 65-character key, a value of 64 * 1024 + 1 = 65537 bytes, and 2147483648, one more
  // than a signed 32-bit integer holds.
  const std::vector<Case> cases = {
      {"UpdateUserData", {{"Data", {{"kept", "v2"}, {"bad", 5}}}}},
      {"UpdateUserData", {{"Data", {{"kept", "v2"}, {std::string(65, 'k'), "v"}}}}},
      {"UpdateUserData", {{"Data", {{"kept", std::string(64 * 1024 + 1, 'v')}}}}},
      {"UpdateUserData", {{"Data", elevenKeys}}},
      {"UpdateUserData", {{"Data", {{"kept", "v2"}}}, {"Permission", "Everyone"}}},
      {"UpdateUserData", {{"Data", "kept=v2"}}},
      {"UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "wins"}, {"Value", 2147483648LL}}}}}},
      {"UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "wins"}, {"Value", 1.5}}}}}},
      {"UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "wins"}}}}}},
      {"UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", ""}, {"Value", 1}}}}}},
      {"GetLeaderboard", {{"StatisticName", "wins"}, {"MaxResultsCount", 101}}},
      {"GetLeaderboard", {{"StatisticName", "wins"}, {"StartPosition", -1}}},
      {"GetTitleData", {{"Keys", "one"}}},
      {"ExecuteCloudScript", {{"FunctionParameter", 1}}},
  };
  for (const Case& c : cases) {
    const auto response = Call(c.operation, c.body, ticket);
    EXPECT_EQ(response.error, ErrorCode::InvalidParams) << c.operation << " " << c.body.dump().substr(0, 120);
  }
  // Still "v1" proves that a request is applied whole or not at all.
  EXPECT_EQ(Call("GetUserData", Json::object(), ticket).data["Data"]["kept"]["Value"], "v1");
  EXPECT_TRUE(Call("GetPlayerStatistics", Json::object(), ticket).data["Statistics"].empty());

  // The value alone is 300 * 1024 = 307200 bytes, which is also over the limit for a single value.
  // Expecting RequestTooLarge rather than InvalidParams means the size of the body is checked
  // before its fields.
  const std::string huge = R"({"Data":{"k":")" + std::string(300 * 1024, 'v') + R"("}})";
  EXPECT_EQ(service->Handle({"UpdateUserData", huge, ticket}).error, ErrorCode::RequestTooLarge);
  EXPECT_EQ(service->Handle({"NoSuchOperation", "{}", ticket}).error, ErrorCode::UnknownOperation);
}

TEST_P(PlayerDataTests, TitleDataComesFromTheSeed) {
  backend::ApplySeed(*store, Json::parse(R"({
    "titleData": {"LotteryConfig": {"cooldown": 60}, "Motd": "hello"},
    "catalogues": {"skins": {"gold": {"price": 100}}},
    "liveVersions": {"com.leaprun.game": "1.4.2"}
  })"));
  const std::string ticket = Login("device-1");

  const auto some = Call("GetTitleData", {{"Keys", {"LotteryConfig", "Missing"}}}, ticket);
  ASSERT_TRUE(some.Ok());
  // Objects in the seed are stored as compact JSON text, while the string "hello" is kept without
  // quotes. The unknown key is left out of the reply instead of failing it. The parentheses keep
  // the macro from splitting the braces at their comma.
  EXPECT_EQ(some.data["Data"], (Json{{"LotteryConfig", R"({"cooldown":60})"}}));
  EXPECT_EQ(Call("GetTitleData", Json::object(), ticket).data["Data"].size(), 2u);
  EXPECT_EQ(store->GetCatalogue("skins").at("gold"), R"({"price":100})");
  EXPECT_EQ(store->GetLiveVersion("com.leaprun.game"), "1.4.2");

  // The titleData part is valid and only liveVersions has the wrong shape, so a seed applied piece
  // by piece would already have changed Motd.
  EXPECT_THROW(backend::ApplySeed(*store, Json::parse(R"({"titleData": {"Motd": "changed"}, "liveVersions": [1]})")),
               std::runtime_error);
  EXPECT_EQ(store->GetTitleData({"Motd"}).at("Motd"), "hello") << "a refused seed writes nothing";
}

TEST_P(PlayerDataTests, ServerFunctionsAnswerResultsAndNamedErrors) {
  const std::string ticket = Login("device-1");
  // A function that is missing or throws still gives a successful call; its error is reported
  // inside the data under "Error". That is why every run expects Ok.
  auto run = [&](const Json& body) {
    const auto response = Call("ExecuteCloudScript", body, ticket);
    EXPECT_TRUE(response.Ok()) << response.errorMessage;
    return response.data;
  };
  const Json echo = run({{"FunctionName", "Echo"}, {"FunctionParameter", {{"amount", 5}}}});
  EXPECT_EQ(echo["FunctionResult"], (Json{{"amount", 5}}));
  EXPECT_FALSE(echo.contains("Error"));

  EXPECT_EQ(run({{"FunctionName", "Missing"}})["Error"]["Error"], "CloudScriptNotFound");
  const Json thrown = run({{"FunctionName", "Throw"}});
  EXPECT_EQ(thrown["Error"]["Error"], "JavascriptException");
  EXPECT_EQ(thrown["Error"]["Message"], "the dice fell off the table");
  EXPECT_FALSE(thrown.contains("FunctionResult"));
  // A function without a result leaves the key out altogether rather than sending null.
  EXPECT_FALSE(run({{"FunctionName", "Nothing"}}).contains("FunctionResult"));

  // The id in the body names another player, but the function must see the one who owns the
  // ticket.
  const Json who = run({{"FunctionName", "WhoAmI"}, {"PlayFabId", PlayerIdOf("someone-else")}});
  EXPECT_EQ(who["FunctionResult"]["playerId"], PlayerIdOf("device-1"));
}

// Each test above runs once per engine, so both stores have to give the same answers.
INSTANTIATE_TEST_SUITE_P(Engines, PlayerDataTests, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

}  // namespace
}  // namespace backend_testing
