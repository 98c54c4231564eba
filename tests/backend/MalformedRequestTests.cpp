/*
 * Sends a table of malformed, unauthenticated and repeated requests to the service on both
 * database engines and checks that they are answered with the expected error and leave the stored
 * money and records as they were. SetUp writes the title data, signs in two players with known
 * balances and confirms three offers. The test then walks the table in order on that one store: it
 * moves the clock, logs in, makes a first honest call where a case has one, dumps the tables to
 * text, sends the bad request and compares a second dump. Refusal says which layer of the reply
 * must carry the error.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FunctionTestFixture.h"
#include "backend/functions/OfferFunctions.h"
#include "backend/service/ErrorCode.h"

namespace backend_testing {
namespace {

using engine::Json;

// The wheel's cooldown of 10 minutes is shorter than the hour the clock moves between cases, so an
// entry made in one case doesn't hold back the next.
constexpr const char* kLotteries = R"({"instantLotteries": [
  {"id": "wheel", "maximumAttempts": 5, "cooldownMinutes": 10, "possibleRewards": [{"amount": 50, "chance": 100}],
   "minConsolatoryPrize": 1, "maxConsolatoryPrize": 1}],
  "slotMachine": {"slots": [{"chance": 100, "multiplier": 2}]}})";
// The target of 5 equals the progress the replay case claims, and a quest that is not repeatable
// answers the second claim with 409.
constexpr const char* kProgress = R"({"quests": [
  {"id": "once", "targetAmount": 5, "repeatable": false, "reward": 20, "maxProgressPerHour": 1000}]})";
// Four offers: one the victim's provider confirmed, two the attacker's did, one nobody's.
constexpr const char* kOffers = R"({"offers": [
  {"title": "Theirs", "id": "theirs", "titleId": "t-theirs", "hoursLimit": 0, "reward": 70, "iconUrl": "",
   "storeUrl": "", "desc": ""},
  {"title": "Claimed", "id": "claimed", "titleId": "t-claimed", "hoursLimit": 0, "reward": 40, "iconUrl": "",
   "storeUrl": "", "desc": ""},
  {"title": "Completed", "id": "completed", "titleId": "t-completed", "hoursLimit": 0, "reward": 40, "iconUrl": "",
   "storeUrl": "", "desc": ""},
  {"title": "Pending", "id": "pending", "titleId": "t-pending", "hoursLimit": 0, "reward": 40, "iconUrl": "",
   "storeUrl": "", "desc": ""}]})";

// Hostile and broken requests from one player ("attacker", 30 Quibs) while another ("victim", 100 Quibs) plays too.
class MalformedRequestTests : public FunctionTestFixture {
 protected:
  void SetUp() override {
    FunctionTestFixture::SetUp();
    // A skip raised in the base SetUp only returns from that function, so this one has to stop by
    // itself before it touches the store.
    if (IsSkipped()) return;
    StartGameFunctions();
    store->SetTitleData("LotteryConfig", kLotteries);
    store->SetTitleData("ProgressTrackerConfig", kProgress);
    store->SetTitleData("OfferWallConfig", kOffers);
    SignIn("victim");
    // SignIn leaves the new id in player, and the second SignIn below replaces it, so the first id
    // is copied here.
    victim = player;
    SetBalance(victim, 100);
    ASSERT_EQ(backend::ConfirmOfferCompletion(*store, victim, "theirs", now).status, 200);
    SignIn("attacker");
    SetBalance(player, 30);
    // One of these is used up by the replayed claim, the other by the replayed action. Sharing one
    // offer would make the later case's first call a repeat already.
    for (const char* offer : {"claimed", "completed"}) {
      ASSERT_EQ(backend::ConfirmOfferCompletion(*store, player, offer, now).status, 200);
    }
  }

  // Writes the wallet and a ledger row of the same amount in one transaction, so the ledger's sum
  // matches the balance from the start. It inserts and doesn't update, so call it once for a
  // player who has no wallet yet.
  void SetBalance(const std::string& id, std::int64_t credits) {
    backend::InTransaction(store->Pool(), [&](backend::Connection& db) {
      db.Execute("INSERT INTO wallets (player_id, quib_credits, country) VALUES ($1, $2, NULL)",
                 std::array<backend::SqlValue, 2>{id, credits});
      // $2 fills both change and balance: a grant of 30 is a change of 30 that leaves a balance of
      // 30.
      db.Execute(
          "INSERT INTO wallet_ledger (player_id, change, balance, reason, created_at) VALUES ($1, $2, $2, "
          "'grant', 0)",
          std::array<backend::SqlValue, 2>{id, credits});
    });
  }

  // Everything a request may change of the players' money and records.
  std::string Snapshot() {
    std::string state;
    backend::ConnectionPool::Lease db = store->Pool().Acquire();
    // The ORDER BY clauses keep two dumps of the same data equal. The ledger is reduced to count
    // and sum, so a spend of 5 that is paid back leaves the sum alone but still shows as two more
    // rows. Columns not selected here, such as the ledger's created_at, are not compared.
    for (const char* query :
         {"SELECT player_id, quib_credits FROM wallets ORDER BY player_id",
          "SELECT player_id, COUNT(*), SUM(change) FROM wallet_ledger GROUP BY player_id ORDER BY player_id",
          "SELECT player_id, data FROM player_progress ORDER BY player_id",
          "SELECT player_id, lottery_id, attempts_made FROM instant_lottery_states ORDER BY player_id",
          "SELECT player_id, offer_id, start_timestamp, completed, claimed, deleted, paid_reward FROM offer_states "
          "ORDER BY player_id, offer_id"}) {
      for (const backend::SqlRow& row : db->Execute(query)) {
        for (std::size_t c = 0; c < row.columns.size(); ++c) {
          // Null has to be tested first, then the integer type, because what is left is read as
          // text.
          state += row.IsNull(c)                                          ? "null"
                   : std::holds_alternative<std::int64_t>(row.columns[c]) ? std::to_string(row.Int(c))
                                                                          : row.Text(c);
          state += ' ';
        }
        state += '\n';
      }
    }
    return state;
  }

  // Builds the body that ExecuteCloudScript takes. The parameter goes in unchanged, so a case can
  // pass a list, a number or plain text where the function wants an object.
  static Json Function(const std::string& name, const Json& parameter) {
    return Json{{"FunctionName", name}, {"FunctionParameter", parameter}};
  }

  std::string victim;
};

// What a refused request answers: the service's error, a failed function, or the function's own refusal code.
struct Refusal {
  // Looked at first. Success means the service itself must take the request, and the fields below
  // decide.
  backend::ErrorCode service = backend::ErrorCode::Success;
  // When set, the call as a whole succeeds and this name must stand in the Error object of its
  // data.
  const char* functionError = nullptr;
  // Compared only when the two fields above keep their defaults. Two replay cases expect 200 here:
  // the repeat is answered politely, and the unchanged dump is what shows that nothing happened
  // twice.
  int code = 0;
};

// Own sends the ticket just issued, None sends an empty one, MadeUp a fixed text no login
// returned, and Expired the real ticket after the clock has passed the session's lifetime.
enum class Session { Own, None, Expired, MadeUp };

TEST_P(MalformedRequestTests, EveryBadRequestGetsAClearErrorAndChangesNothing) {
  using backend::ErrorCode;
  const Refusal failed{.functionError = "JavascriptException"};
  const Refusal notSignedIn{.service = ErrorCode::NotAuthenticated};
  struct Case {
    const char* why;
    std::string operation;
    Json body;
    Refusal refusal;
    Session session = Session::Own;
    std::function<void()> before = nullptr;  // a first, honest call that the bad one repeats
  };
  // Used for both the honest claim and its replay, so the two requests are identical.
  const Json claim{{"data", {{"id", "once"}, {"progress", 5}}}};
  auto offer = [](const char* id, const char* titleId) { return Json{{"offerId", id}, {"titleId", titleId}}; };
  // Parameters a function can't read expect a failed function, while values that read but are not
  // acceptable expect a code: the text "5" fails, INT64_MIN gets 400. Order matters for the spend
  // of 50 naming the other player. It is over the caller's 30 but within the other's 100, so a
  // success would mean the id in the body was used; after the quest claim's reward of 20 the
  // caller could hold 50 and pay it honestly.
  const std::vector<Case> cases = {
      {"an amount sent as text", "ExecuteCloudScript", Function("SpendQuibs", Json{{"amount", "5"}}), failed},
      {"an amount in a list", "ExecuteCloudScript", Function("SpendQuibs", Json::array({5})), failed},
      {"an amount too large for a whole number", "ExecuteCloudScript", Function("SpendQuibs", Json{{"amount", 1e300}}),
       failed},
      {"the largest whole amount",
       "ExecuteCloudScript",
       Function("SpendQuibs", Json{{"amount", INT64_MAX}}),
       {.code = 400}},
      {"an amount past 64 bits",
       "ExecuteCloudScript",
       Function("SpendQuibs", Json{{"amount", UINT64_MAX}}),
       {.code = 400}},
      {"the most negative amount",
       "ExecuteCloudScript",
       Function("SpendQuibs", Json{{"amount", INT64_MIN}}),
       {.code = 400}},
      {"a bet past 64 bits", "ExecuteCloudScript", Function("RollSlotMachine", Json{{"bet", UINT64_MAX}}), failed},
      {"a negative bet", "ExecuteCloudScript", Function("RollSlotMachine", Json{{"bet", -10}}), {.code = 400}},
      {"a lottery id that is a number", "ExecuteCloudScript", Function("EnrollInstantLottery", 5), failed},
      {"a quest record of the wrong shape", "ExecuteCloudScript", Function("ClaimQuestReward", Json{{"data", "once"}}),
       failed},
      {"progress past 32 bits", "ExecuteCloudScript",
       Function("ClaimQuestReward", Json{{"data", {{"id", "once"}, {"progress", 1LL << 40}}}}), failed},
      {"no session", "ExecuteCloudScript", Function("SpendQuibs", Json{{"amount", 5}}), notSignedIn, Session::None},
      {"an expired session", "ExecuteCloudScript", Function("SpendQuibs", Json{{"amount", 5}}), notSignedIn,
       Session::Expired},
      {"a made-up session", "ExecuteCloudScript", Function("SpendQuibs", Json{{"amount", 5}}), notSignedIn,
       Session::MadeUp},
      {"a body that is not an object",
       "ExecuteCloudScript",
       Json::array({"SpendQuibs"}),
       {.service = ErrorCode::InvalidRequestBody}},
      {"a function name that is not text",
       "ExecuteCloudScript",
       Json{{"FunctionName", 5}},
       {.service = ErrorCode::InvalidParams}},
      {"another player's id beside a spend larger than the caller holds",
       "ExecuteCloudScript",
       Json{{"FunctionName", "SpendQuibs"},
            {"FunctionParameter", {{"amount", 50}, {"PlayFabId", victim}}},
            {"PlayFabId", victim}},
       {.code = 400}},
      {"a replayed quest claim",
       "ExecuteCloudScript",
       Function("ClaimQuestReward", claim),
       {.code = 409},
       Session::Own,
       [&] { EXPECT_EQ(Run("ClaimQuestReward", claim)["FunctionResult"]["code"], 200); }},
      {"a replayed lottery entry within its window",
       "ExecuteCloudScript",
       Function("EnrollInstantLottery", "wheel"),
       {.code = 200},
       Session::Own,
       [&] { EXPECT_EQ(Run("EnrollInstantLottery", "wheel")["FunctionResult"]["code"], 200); }},
      {"an offer id that is a number", "ExecuteCloudScript",
       Function("ClaimOfferReward", Json{{"offerId", 5}, {"titleId", "t-claimed"}}), failed},
      {"an offer claim without its title id", "ExecuteCloudScript",
       Function("ClaimOfferReward", Json{{"offerId", "claimed"}}), failed},
      {"an offer action whose arguments are a list", "ExecuteCloudScript",
       Function("CompleteOfferWallAction", Json::array({"completed"})), failed},
      {"an unknown offer", "ExecuteCloudScript", Function("ClaimOfferReward", offer("nope", "t-nope")), {.code = 404}},
      {"an offer named with another offer's title id",
       "ExecuteCloudScript",
       Function("ClaimOfferReward", offer("claimed", "t-theirs")),
       {.code = 404}},
      {"an action on an unknown offer",
       "ExecuteCloudScript",
       Function("CompleteOfferWallAction", Json{{"offerId", "nope"}}),
       {.code = 404}},
      {"another player's confirmed offer",
       "ExecuteCloudScript",
       Function("ClaimOfferReward", offer("theirs", "t-theirs")),
       {.code = 400}},
      {"another player's confirmed offer, naming that player",
       "ExecuteCloudScript",
       Json{{"FunctionName", "CompleteOfferWallAction"},
            {"FunctionParameter", {{"offerId", "theirs"}, {"PlayFabId", victim}, {"playerId", victim}}},
            {"PlayFabId", victim}},
       {.code = 409}},
      {"a claim before the provider confirmed the offer",
       "ExecuteCloudScript",
       Function("ClaimOfferReward", offer("pending", "t-pending")),
       {.code = 400}},
      {"an action before the provider confirmed the offer",
       "ExecuteCloudScript",
       Function("CompleteOfferWallAction", Json{{"offerId", "pending"}}),
       {.code = 409}},
      {"a replayed offer claim",
       "ExecuteCloudScript",
       Function("ClaimOfferReward", offer("claimed", "t-claimed")),
       {.code = 409},
       Session::Own,
       [&] { EXPECT_EQ(Run("ClaimOfferReward", offer("claimed", "t-claimed"))["FunctionResult"]["code"], 200); }},
      {"a replayed offer action, answered with the reward it was paid and not paid again",
       "ExecuteCloudScript",
       Function("CompleteOfferWallAction", Json{{"offerId", "completed"}}),
       {.code = 200},
       Session::Own,
       [&] {
         EXPECT_EQ(Run("CompleteOfferWallAction", Json{{"offerId", "completed"}})["FunctionResult"]["reward"], 40);
       }},
      {"an offer claim without a session", "ExecuteCloudScript",
       Function("ClaimOfferReward", offer("theirs", "t-theirs")), notSignedIn, Session::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    now += 60 * 60 * 1000;  // past every repeat window and cooldown of the case before
    // The clock never goes back, so once the expired case has run, older tickets are past their
    // lifetime. A new login for each case keeps that from spoiling the ones after it.
    ticket = Login("attacker");
    // The honest call has to come before the first dump, so that its payment belongs to the state
    // the repeat must not change.
    if (c.before) {
      now += 1000;  // the honest call's progress has had its time to grow
      c.before();
    }
    const std::string before = Snapshot();
    std::string sent = ticket;
    if (c.session == Session::None) sent.clear();
    if (c.session == Session::MadeUp) sent = "0123456789abcdef";
    // One millisecond past the lifetime, so the exact boundary doesn't matter. The value comes
    // from default settings, so the fixture's service must not run with a longer lifetime.
    if (c.session == Session::Expired) now += backend::ServiceSettings{}.sessionLifetimeMillis + 1;
    const backend::ServiceResponse response = Call(c.operation, c.body, sent);
    if (c.refusal.service != ErrorCode::Success) {
      EXPECT_EQ(response.error, c.refusal.service) << response.errorMessage;
      EXPECT_FALSE(response.errorMessage.empty());
    } else if (c.refusal.functionError != nullptr) {
      ASSERT_TRUE(response.Ok()) << response.errorMessage;
      // The empty object as default turns a missing Error into a failed comparison with a readable
      // dump, not an exception.
      const Json error = response.data.value("Error", Json::object());
      EXPECT_EQ(error.value("Error", ""), c.refusal.functionError) << response.data.dump();
      EXPECT_NE(error.value("Message", ""), "");
    } else {
      ASSERT_TRUE(response.Ok()) << response.errorMessage;
      // A reply without a code reads as 0, which no case expects.
      EXPECT_EQ(response.data.value("FunctionResult", Json::object()).value("code", 0), c.refusal.code)
          << response.data.dump();
    }
    // The queries have no player filter, so this also catches a change to the other player's rows.
    EXPECT_EQ(Snapshot(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, MalformedRequestTests, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

}  // namespace
}  // namespace backend_testing
