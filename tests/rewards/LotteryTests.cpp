/*
 * Checks the lottery handlers and the static Lottery entry point against a server, a wallet and
 * title data that live in the test. A handler's request becomes a held call; the test answers it,
 * the promise settles within that answer, and the test then reads the result, the wallet's record
 * and the handler's buffer. Answers go to the oldest open call, so they must be given in the order
 * of the calls. Time comes from fixture fields that the tests move forward. Lottery and the
 * dispatcher keep static state, so the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/dispatcher/Dispatcher.h"
#include "core/events/StatefulEvent.h"
#include "core/modules/Module.h"
#include "core/promises/Error.h"
#include "rewards/lottery/InvalidOperationException.h"
#include "rewards/lottery/Lottery.h"
#include "support/EngineFixture.h"

namespace {

using Corvane::Core::CloudScriptResponseCode;
using Corvane::Core::PromiseState;
using engine::Json;
using namespace ZentavoSDK::Lottery;
using Models::DailyLotteryState;
using Models::InstantLotteryState;
using Models::LotteryResultType;

/// Server functions the test answers by hand.
class HeldCloudScript : public Corvane::Core::Module, public Corvane::Core::ICloudScriptManager {
 public:
  struct Call {
    std::string method;
    Json args;
    bool logStreamEvent;
    // Only the address is kept, so the record type must outlive the call; Answer uses it to build
    // the record the caller expects.
    const Corvane::Core::RecordType* type;
    Corvane::Core::Ref<Corvane::Core::Promise<RawResult>> promise;
  };
  using ICloudScriptManager::ExecuteCloudScript;
  Corvane::Core::Ref<Corvane::Core::IPromise<RawResult>> ExecuteCloudScript(const std::string& method, const Json& args,
                                                                            const Corvane::Core::RecordType& type,
                                                                            bool logStreamEvent, bool) override {
    calls.push_back({method, args, logStreamEvent, &type, Corvane::Core::Promise<RawResult>::Create()});
    return calls.back().promise;
  }
  /// Answers the oldest call not answered yet.
  void Answer(CloudScriptResponseCode code, const Json& result = Json::object()) {
    // Throws std::out_of_range when no call is open, so a test that answers a request the handler
    // never made fails here.
    Call& held = calls.at(answered++);
    // Resolving runs the handler's continuation at once, and that may add another call, such as a
    // retry or the next step of a load. A status other than OK carries no record, whatever
    // `result` holds.
    held.promise->Resolve(
        RawResult(code == CloudScriptResponseCode::OK ? held.type->FromJson(result.dump()) : nullptr, code));
  }
  // Zero after an answer shows that the handler made no further call in response to it.
  std::size_t Pending() const { return calls.size() - answered; }
  std::vector<Call> calls;
  std::size_t answered = 0;
};

/// A wallet holding a balance and recording the balances it is told.
class RecordingWallet : public Corvane::Core::Module, public Corvane::Core::IWalletManager {
 public:
  Corvane::Core::Ref<Corvane::Core::IPromise<>> Refresh() override { return Corvane::Core::Promise<>::Resolved(); }
  // Notes the amount and also moves the balance, so a test can tell "never told" from "told the
  // same number again", and later bets are measured against the new balance.
  void ForceRefresh(std::int32_t amount) override {
    forced.push_back(amount);
    credits.SetValue(amount);
  }
  Corvane::Core::IStatefulEvent<std::int32_t>& Credits() override { return credits; }
  std::string Country() const override { return {}; }
  std::vector<std::int32_t> forced;
  Corvane::Core::StatefulEvent<std::int32_t> credits{0};
};

/// Title data the test sets: the record is overwritten from `json` when the load settles.
class HeldConfig : public Corvane::Core::Module, public Corvane::Core::ICloudConfigManager {
 public:
  Corvane::Core::Ref<Corvane::Core::IPromise<std::shared_ptr<void>>> LoadConfig(
      const Corvane::Core::RecordType&) override {
    return Corvane::Core::Promise<std::shared_ptr<void>>::Resolved(nullptr);
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<>> LoadConfig(void* record,
                                                           const Corvane::Core::RecordType& type) override {
    // Kept so that a test can check which title data was asked for.
    loadedName = type.Name();
    // Writes into the caller's own record through its type description; a null `json` leaves the
    // record as the caller made it.
    if (!json.is_null()) type.OverwriteFromJson(json.dump(), record);
    return Corvane::Core::Promise<>::Resolved();
  }
  Json json;
  std::string loadedName;
};

// Settings of a lottery with three attempts and no condition, so it counts as unlocked from the
// start.
Json Wheel() {
  return Json::parse(R"({"id":"wheel","maximumAttempts":3,"possibleRewards":[{"amount":100,"chance":10}],
                         "minConsolatoryPrize":1,"maxConsolatoryPrize":3})");
}

// The defaults describe an untouched lottery: no attempts made, a cooldown long over and no
// progress towards its condition.
Json StateJson(const std::string& id, int attempts = 0, std::int64_t unlock = 0, int counter = 0) {
  return Json{{"attemptsMade", attempts}, {"unlockTimestamp", unlock}, {"id", id}, {"conditionCounter", counter}};
}

/// The value of a resolved promise (a default one while it is not).
template <class T>
T ValueOf(const Corvane::Core::Ref<Corvane::Core::IPromise<T>>& promise) {
  T value{};
  // Done calls back at once on a promise that is already resolved, so the value is filled in
  // before the return.
  promise->Done([&](const T& resolved) { value = resolved; });
  return value;
}

/// The message a rejected promise carries (empty while it is not rejected).
template <class P>
std::string MessageOf(const P& promise) {
  std::string message;
  promise->Catch([&](const Corvane::Core::Error& error) { message = Corvane::Core::ErrorMessage(error); });
  return message;
}

// The server's time in Unix seconds at which the tests start; other moments are given as offsets
// from it, or written out, as 1766803600 is for one hour later.
constexpr std::int64_t kServerNow = 1'766'800'000;

class LotteryTests : public testing_support::EngineFixture {
 protected:
  // Static state left by an earlier test is cleared before anything is set up. The settings then
  // hold two lotteries: "wheel", and "super", a copy of it that stays locked until its condition
  // on "wheel" has been met twice.
  LotteryTests() {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    Lottery::ResetForTests();
    config->instantLotteries.push_back(engine::JsonUtility::FromJson<Configs::InstantLotteryConfig>(Wheel().dump()));
    Configs::InstantLotteryConfig locked = engine::JsonUtility::FromJson<Configs::InstantLotteryConfig>(Wheel().dump());
    locked.id = "super";
    locked.condition = {"wheel", 2};
    config->instantLotteries.push_back(locked);
  }
  // This body runs before the server, wallet and settings are destroyed, so Lottery is reset while
  // the ones it was given still exist.
  ~LotteryTests() override {
    Lottery::ResetForTests();
    Corvane::Core::Dispatcher::ResetForTests();
  }

  /// The daily handler with data answered at `kServerNow`, the raffle `raffleIn` seconds ahead.
  std::unique_ptr<DailyLotteryHandler> Daily(Json data = Json::object(), std::int64_t raffleIn = 3600) {
    // The clock is read through the fixture, so a test moves the handler's time by adding to
    // `realtime`. The fetch has to come before the answer, because it is what makes the call. No
    // other call may be open here, or that one would get the answer.
    auto handler = std::make_unique<DailyLotteryHandler>(&server, &wallet, config, [this] { return realtime; });
    handler->FetchLotteryData();
    data["now"] = kServerNow;
    // A raffle time already in `data` wins over `raffleIn`. A negative `raffleIn` puts the raffle
    // in the past: -1 gives one that ended a second ago.
    if (!data.contains("nextRaffleTimestamp")) data["nextRaffleTimestamp"] = kServerNow + raffleIn;
    server.Answer(CloudScriptResponseCode::OK, data);
    return handler;
  }

  // An instant handler whose buffer holds `states`. Unlike the daily one, it is given the server's
  // time directly through `serverNow`.
  std::unique_ptr<InstantLotteryHandler> Instant(const Json& states) {
    auto handler = std::make_unique<InstantLotteryHandler>(&server, &wallet, config, [this] { return serverNow; });
    handler->FetchLotteries();
    server.Answer(CloudScriptResponseCode::OK, Json{{"instantLotteries", states}});
    return handler;
  }

  std::shared_ptr<Configs::LotteryConfig> config = std::make_shared<Configs::LotteryConfig>();
  HeldCloudScript server;
  RecordingWallet wallet;
  // Seconds on a running clock with no fixed start; only the difference since the last answer
  // matters, so 10 is as good as any other value.
  double realtime = 10;
  std::int64_t serverNow = kServerNow;
};

// The call's status tells whether the server was reached, and the `code` inside the answer tells
// whether the function agreed. A refusal therefore arrives with status OK and still has to end as
// InvalidRequest.
TEST_F(LotteryTests, AnEnrolmentResolvesByTheCallsStatusAndTheFunctionsCode) {
  struct Case {
    const char* why;
    CloudScriptResponseCode status;
    Json answer;
    LotteryResultType type;
    int amount;
    std::vector<std::int32_t> forced;
    int attemptsAfter;
  };
  const Json won{{"code", 200}, {"reward", 40}, {"state", StateJson("wheel", 1)}, {"wallet", {{"quibCredits", 140}}}};
  // The balance of 9 is there to be ignored: had the handler passed it on without a prize, it
  // would turn up in `forced`.
  const Json nothing{{"code", 200}, {"reward", 0}, {"state", StateJson("wheel", 1)}, {"wallet", {{"quibCredits", 9}}}};
  // The refusal brings a state with three attempts, while the case expects the buffer to stay at
  // 0, which shows that this state is not taken over.
  const Json refused{{"code", 429}, {"error", "no attempt left"}, {"state", StateJson("wheel", 3)}};
  const Case cases[] = {
      {"no connection", CloudScriptResponseCode::NoInternet, {}, LotteryResultType::ConnectionError, 0, {}, 0},
      {"not logged in", CloudScriptResponseCode::NotLoggedIn, {}, LotteryResultType::ConnectionError, 0, {}, 0},
      {"a prize", CloudScriptResponseCode::OK, won, LotteryResultType::Success, 40, {140}, 1},
      {"no prize: the wallet is left alone",
       CloudScriptResponseCode::OK,
       nothing,
       LotteryResultType::Success,
       0,
       {},
       1},
      {"a refusal", CloudScriptResponseCode::OK, refused, LotteryResultType::InvalidRequest, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The wallet is shared by all cases, so its record is emptied; the handler is made anew and
    // starts with no attempts and an unused retry count.
    wallet.forced.clear();
    auto instant = Instant(Json::array({StateJson("wheel")}));
    auto result = instant->Enroll("wheel");
    ASSERT_EQ(server.calls.back().method, "EnrollInstantLottery");
    EXPECT_EQ(server.calls.back().args, "wheel");
    EXPECT_TRUE(server.calls.back().logStreamEvent);
    server.Answer(c.status, c.answer);
    EXPECT_EQ(server.Pending(), 0u) << "no retry";
    ASSERT_EQ(result->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(ValueOf(result).type, c.type);
    EXPECT_EQ(ValueOf(result).rewardAmount, c.amount);
    EXPECT_EQ(wallet.forced, c.forced);
    EXPECT_EQ(instant->GetLotteries().front().attemptsMade, c.attemptsAfter) << "only a success changes the buffer";
  }
  // The server's own words for the refusal are expected in the log, with the lottery's id in
  // front.
  EXPECT_TRUE(Logs().Contains("Enroll Instant Lottery with id 'wheel': no attempt left"));
}

TEST_F(LotteryTests, FailedCallsAreRetriedTwiceUntilAnAnswerResetsTheCount) {
  auto instant = Instant(Json::array({StateJson("wheel")}));
  auto first = instant->Enroll("wheel");
  // The first failure and the second each lead to a new call, and the third ends the enrolment:
  // one try and two retries.
  for (int i = 0; i < 3; ++i) server.Answer(CloudScriptResponseCode::ScriptException);
  EXPECT_EQ(server.calls.size(), 4u) << "the fetch, then three enrolments";
  EXPECT_EQ(ValueOf(first).type, LotteryResultType::UnknownError);

  // Giving up does not reset the count, so this enrolment gets a single try.
  auto second = instant->Enroll("wheel");
  server.Answer(CloudScriptResponseCode::ScriptException);
  EXPECT_EQ(server.Pending(), 0u) << "the count stays used up";
  EXPECT_EQ(ValueOf(second).type, LotteryResultType::UnknownError);

  // The success here is needed only for its effect on the count: the next failure, of another
  // kind, is retried again and the retry's answer settles the promise.
  instant->Enroll("wheel");
  server.Answer(CloudScriptResponseCode::OK, Json{{"code", 200}, {"state", StateJson("wheel", 1)}});
  auto third = instant->Enroll("wheel");
  server.Answer(CloudScriptResponseCode::InvalidJson);
  EXPECT_EQ(server.Pending(), 1u) << "an answer reset the count";
  server.Answer(CloudScriptResponseCode::OK, Json{{"code", 200}, {"reward", 5}, {"state", StateJson("wheel", 2)}});
  EXPECT_EQ(ValueOf(third).type, LotteryResultType::Success);
  EXPECT_EQ(ValueOf(third).rewardAmount, 5);
}

TEST_F(LotteryTests, AnswersReplaceBufferedStatesOnlyAndRaiseOneEventEach) {
  auto instant = Instant(Json::array({StateJson("wheel"), StateJson("super")}));
  std::vector<std::string> changed;
  // The event belongs to the class and not to one handler, so the token is kept to end the
  // subscription when the test is done.
  const auto token = InstantLotteryHandler::OnInstantLotteryChanged().Subscribe([&](const InstantLotteryState& state) {
    changed.push_back(state.id + "=" + std::to_string(state.attemptsMade));
  });

  instant->Enroll("wheel");
  server.Answer(CloudScriptResponseCode::OK,
                Json{{"code", 200},
                     {"state", StateJson("wheel", 1)},
                     {"affectedLotteries", Json::array({StateJson("super", 0, 0, 1), StateJson("gone", 4)})}});
  // "gone" is in the answer but not in the buffer, so it raises no event.
  EXPECT_EQ(changed, (std::vector<std::string>{"super=0", "wheel=1"})) << "affected first, then the entered one";
  EXPECT_EQ(instant->GetLotteries().size(), 2u) << "an unknown state adds nothing";
  EXPECT_EQ(instant->GetLotteries()[1].conditionCounter, 1);

  // The two fetches differ in what the buffer becomes: without an answer the old states stay,
  // while an answer replaces them all, even with nothing.
  instant->FetchLotteries();
  server.Answer(CloudScriptResponseCode::NoInternet);
  EXPECT_EQ(instant->GetLotteries()[0].attemptsMade, 1) << "a failed fetch keeps the buffer";
  auto fetched = instant->FetchLotteries();
  server.Answer(CloudScriptResponseCode::OK, Json::object());
  EXPECT_TRUE(instant->GetLotteries().empty()) << "an answer without its list is an empty list";
  EXPECT_EQ(fetched->CurrentState(), PromiseState::Resolved);
  // The callback refers to the local `changed`, so it must not stay subscribed to the static event
  // after this test.
  InstantLotteryHandler::OnInstantLotteryChanged().Unsubscribe(token);
}

TEST_F(LotteryTests, LocksAttemptsAndCooldownsReadTheBufferAndTheSettings) {
  // Each state covers an edge: "wheel" is one attempt over its limit and its cooldown ends now,
  // "super" has met one of two conditions and waits one more second, and "unconfigured" has a
  // state but no settings.
  auto instant = Instant(Json::array(
      {StateJson("wheel", 4, kServerNow), StateJson("super", 0, kServerNow + 1, 1), StateJson("unconfigured", 1)}));
  struct Lock {
    const char* id;
    bool locked;
    std::pair<std::int32_t, std::int32_t> progress;
  };
  // A lottery without a condition, or one that is not known at all, reports 1 of 1 and counts as
  // unlocked; "super" reports 1 of 2.
  for (const Lock& c : {Lock{"wheel", false, {1, 1}}, Lock{"super", true, {1, 2}}, Lock{"missing", false, {1, 1}}}) {
    SCOPED_TRACE(c.id);
    std::pair<std::int32_t, std::int32_t> progress;
    EXPECT_EQ(instant->IsLocked(c.id, progress), c.locked);
    EXPECT_EQ(progress, c.progress);
  }

  // The limit of 3 less 4 attempts made gives -1; the result is not raised to zero.
  EXPECT_EQ(instant->GetLotteryAttemptsLeft("wheel"), -1) << "the server's count may pass the limit";
  EXPECT_EQ(instant->GetLotteryAttemptsLeft("missing"), 0);
  EXPECT_EQ(instant->GetLotteryAttemptsLeft("unconfigured"), 0);
  EXPECT_TRUE(Logs().Contains("InstantLotteryConfig with id 'unconfigured' not found!"));

  EXPECT_FALSE(instant->IsOnCooldown("wheel")) << "a cooldown ending exactly now is over";
  EXPECT_TRUE(instant->IsOnCooldown("super"));
  EXPECT_EQ(instant->GetLotteryCooldown("super"), std::chrono::seconds(1));
  // One second on, the clock equals the unlock time, which already ends the cooldown.
  serverNow += 1;
  EXPECT_FALSE(instant->IsOnCooldown("super"));

  // The call goes out although "super" is still locked, so the decision is the server's. The
  // returned counter of 2 is what unlocks it.
  instant->Enroll("super");
  server.Answer(CloudScriptResponseCode::OK, Json{{"code", 200}, {"state", StateJson("super", 0, 0, 2)}});
  std::pair<std::int32_t, std::int32_t> progress;
  EXPECT_FALSE(instant->IsLocked("super", progress));
  EXPECT_EQ(progress, (std::pair<std::int32_t, std::int32_t>{2, 2}));
}

TEST_F(LotteryTests, TheServerClockRunsOnRealTimeFromTheLastAnswer) {
  auto daily = Daily();
  EXPECT_EQ(daily->Now(), kServerNow);
  // The clock goes from 10 to 12.9, and the 2.9 seconds since the answer count as 2.
  realtime += 2.9;
  EXPECT_EQ(daily->Now(), kServerNow + 2) << "whole seconds, cut toward zero";

  EXPECT_TRUE(daily->FetchLotteryData()->CurrentState() == PromiseState::Resolved);
  EXPECT_EQ(server.Pending(), 0u) << "no call while the next raffle is ahead";

  // Now 3602 whole seconds have passed and the raffle was 3600 ahead, so the data is out of date
  // and a fetch asks the server again.
  realtime += 3600;
  auto fetch = daily->FetchLotteryData();
  ASSERT_EQ(server.Pending(), 1u);
  EXPECT_EQ(server.calls.back().method, "GetDailyLotteryData");
  EXPECT_FALSE(server.calls.back().logStreamEvent);
  server.Answer(CloudScriptResponseCode::OK,
                Json{{"now", kServerNow + 7200}, {"nextRaffleTimestamp", kServerNow + 9000}});
  EXPECT_EQ(fetch->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(daily->Now(), kServerNow + 7200) << "the estimate restarts from the server's clock";

  // The new raffle lies 1800 seconds after the new server time, so 1801 seconds take the clock
  // just past it and force another call.
  realtime += 1801;
  auto offline = daily->FetchLotteryData();
  server.Answer(CloudScriptResponseCode::NoInternet);
  ASSERT_EQ(offline->CurrentState(), PromiseState::Rejected);
  EXPECT_EQ(MessageOf(offline), "NoInternet");
}

TEST_F(LotteryTests, TheRaffleStateFollowsTicketsTheClockAndTheServersWord) {
  const Json four = Json::array({{{"id", 1}}, {{"id", 2}}, {{"id", 3}}, {{"id", 4}}});
  Json five = four;
  five.push_back({{"id", 5}});
  struct Case {
    const char* why;
    Json tickets;
    bool rewardIsReady;
    bool ended;
    DailyLotteryState state;
  };
  // Five tickets fill a raffle. Having no tickets outweighs everything else, even an ended raffle
  // with a ready reward; with tickets, a claim needs both the end of the raffle and the server's
  // word.
  const Case cases[] = {
      {"no tickets", Json::array(), false, false, DailyLotteryState::AcceptingTickets},
      {"no tickets after the raffle", Json::array(), true, true, DailyLotteryState::AcceptingTickets},
      {"room for more", four, false, false, DailyLotteryState::AcceptingTickets},
      {"full", five, false, false, DailyLotteryState::WaitingForRaffleResults},
      {"ended, reward not ready", five, false, true, DailyLotteryState::WaitingForRaffleResults},
      {"ended and ready", four, true, true, DailyLotteryState::ReadyToClaimReward},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The list and the index of answered calls go back together, since the index counts into the
    // list.
    server.calls.clear();
    server.answered = 0;
    auto daily = Daily(Json{{"tickets", c.tickets}, {"rewardIsReady", c.rewardIsReady}}, c.ended ? -1 : 60);
    const std::int64_t raffleAt = daily->Data()->nextRaffleTimestamp;
    EXPECT_EQ(daily->State(), c.state);
    // Asked a second time on purpose: the first reading must not have moved the state on.
    EXPECT_EQ(daily->State(), c.state);
    EXPECT_EQ(daily->Data()->nextRaffleTimestamp, raffleAt) << "reading the state changes nothing";
    EXPECT_EQ(daily->IsCurrentRaffleEnded(), c.ended);
    EXPECT_EQ(daily->GetAvaialbleTicketAmountLeft(), 5 - static_cast<int>(c.tickets.size()));
  }
}

TEST_F(LotteryTests, RegisteringAndClaimingReplaceTheDataOrRejectWithTheReason) {
  auto daily = Daily();
  int updates = 0;
  daily->OnDataUdpated().Subscribe([&] { ++updates; });

  auto registered = daily->RegisterTicket({7, 3, 3});
  // The repeated 3 and the order are kept, and the id is sent as 0; the ticket in the answer has
  // id 1.
  EXPECT_EQ(server.calls.back().args, (Json{{"id", 0}, {"numbers", {7, 3, 3}}})) << "sent as chosen";
  server.Answer(
      CloudScriptResponseCode::OK,
      Json{{"code", 200}, {"data", {{"now", kServerNow + 50}, {"tickets", {{{"id", 1}, {"numbers", {7, 3, 3}}}}}}}});
  EXPECT_EQ(registered->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(daily->GetCurrentTickets().size(), 1u);
  EXPECT_EQ(daily->Now(), kServerNow + 50);
  EXPECT_EQ(updates, 1);

  // Four numbers are sent just like three, and the refusal comes from the server. The promise is
  // rejected with the server's text, while a failed call is rejected with the name of its status.
  auto refused = daily->RegisterTicket({1, 2, 3, 4});
  server.Answer(CloudScriptResponseCode::OK, Json{{"code", 409}, {"error", "This raffle takes no more tickets"}});
  EXPECT_EQ(MessageOf(refused), "This raffle takes no more tickets");
  auto lost = daily->ClaimReward();
  server.Answer(CloudScriptResponseCode::NotLoggedIn);
  EXPECT_EQ(MessageOf(lost), "NotLoggedIn");
  // Neither the refusal nor the lost call raised the event, so the count is still the one from the
  // registration.
  EXPECT_EQ(updates, 1);

  auto claim = daily->ClaimReward();
  server.Answer(CloudScriptResponseCode::OK, Json::parse(R"({"code":200,"totalReward":320,"wallet":{"quibCredits":400},
                    "raffle":{"id":9,"numbers":[1,2,3],"timestamp":1766803600},
                    "ticketResults":[{"ticket":{"id":1,"numbers":[1,2,3]},"numbersGuessed":3,"reward":320}],
                    "data":{"now":1766803700,"raffleHistory":[{"id":9}]}})"));
  ASSERT_EQ(claim->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(ValueOf(claim).ActualNumbers, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(ValueOf(claim).TotalReward, 320);
  EXPECT_EQ(ValueOf(claim).UnixTimestamp, 1766803600);
  EXPECT_EQ(ValueOf(claim).PlayerTickets.size(), 1u);
  EXPECT_EQ(wallet.forced, (std::vector<std::int32_t>{400}));
  EXPECT_EQ(daily->GetLastRaffle()->id, 9);
  // The data in the claim's answer replaces the old data as a whole: it lists no tickets, so the
  // registered one is gone.
  EXPECT_TRUE(daily->GetCurrentTickets().empty());
  EXPECT_EQ(updates, 2);
}

TEST_F(LotteryTests, TheSlotMachineRefusesBetsItCannotCoverWithoutAsking) {
  SlotMachineHandler slots(&server, &wallet, config);
  wallet.credits.SetValue(50);
  // With a balance of 50, these are zero, a negative bet and one credit too many. They fail at
  // once with no call made, while the bet of exactly 50 below is allowed.
  for (int bet : {0, -5, 51}) {
    SCOPED_TRACE(bet);
    auto spin = slots.Spin(bet);
    EXPECT_FALSE(ValueOf(spin).success);
    EXPECT_TRUE(server.calls.empty());
  }
  auto won = slots.Spin(50);
  EXPECT_EQ(server.calls.back().args, (Json{{"bet", 50}}));
  server.Answer(CloudScriptResponseCode::OK,
                Json{{"code", 200}, {"reward", 125}, {"multiplier", 2.5}, {"wallet", {{"quibCredits", 125}}}});
  EXPECT_TRUE(ValueOf(won).success);
  EXPECT_FLOAT_EQ(ValueOf(won).multiplier, 2.5F);
  EXPECT_EQ(ValueOf(won).reward, 125);
  // The wallet is told the balance from the answer, not a sum worked out from bet and reward.
  EXPECT_EQ(wallet.forced, (std::vector<std::int32_t>{125}));

  // Neither a refusal nor a lost call may touch the balance: their answers carry no wallet worth believing.
  const std::pair<CloudScriptResponseCode, Json> failures[] = {
      {CloudScriptResponseCode::OK, Json{{"code", 400}, {"reward", 99}, {"multiplier", 9}}},
      {CloudScriptResponseCode::NoInternet, Json::object()},
      {CloudScriptResponseCode::ScriptException, Json::object()},
  };
  // The bet of 10 fits the balance of 125, so the failure comes from the answer and not from the
  // check before the call. The refusal offers a reward of 99 and a multiplier of 9, and neither
  // may reach the result.
  for (const auto& [status, answer] : failures) {
    SCOPED_TRACE(answer.dump());
    auto failed = slots.Spin(10);
    server.Answer(status, answer);
    EXPECT_FALSE(ValueOf(failed).success);
    EXPECT_EQ(ValueOf(failed).reward, 0);
    EXPECT_FLOAT_EQ(ValueOf(failed).multiplier, 0.0F);
  }
  EXPECT_EQ(wallet.forced, (std::vector<std::int32_t>{125}));
  EXPECT_EQ(wallet.credits.Value(), 125);
}

// Goes through the static Lottery entry point, which makes the handlers itself from the services
// given here.
class LotteryInitTests : public LotteryTests {
 protected:
  LotteryInitTests() {
    Lottery::SetServices({&titleData, &server, &wallet});
    // Keeps the callback instead of running it, so the test decides when the SDK counts as
    // started.
    Lottery::SetSdkStart([this](std::function<void()> ready) { sdkReady = std::move(ready); });
    titleData.json = Json{{"instantLotteries", Json::array({Wheel()})}};
  }
  HeldConfig titleData;
  std::function<void()> sdkReady;
};

TEST_F(LotteryInitTests, CallersShareOneLoadAndAFailedLoadRunsAgainWithNewHandlers) {
  auto first = Lottery::Init();
  EXPECT_EQ(Lottery::Init(), first) << "one load for every caller";
  EXPECT_TRUE(server.calls.empty()) << "nothing before the SDK runs";
  try {
    Lottery::Instant();
    ADD_FAILURE() << "no handler before the load";
  } catch (const InvalidOperationException& error) {
    EXPECT_STREQ(error.what(), "Lottery is not initialized. Call Lottery.Init().Done(() => {}) first!");
  }

  // The title data settles at once, so the request for the instant lotteries is already open when
  // this returns.
  sdkReady();
  EXPECT_EQ(titleData.loadedName, "LotteryConfig");
  server.Answer(CloudScriptResponseCode::NoInternet);  // the instant lotteries: the load goes on
  ASSERT_EQ(server.calls.back().method, "GetDailyLotteryData");
  // The daily data is required: its failure rejects the whole load, whereas the failed instant
  // lotteries did not.
  server.Answer(CloudScriptResponseCode::NoInternet);
  EXPECT_EQ(first->CurrentState(), PromiseState::Rejected);
  EXPECT_FALSE(Lottery::Initialized());

  // The rejected promise is not handed out again. The SDK has already started, so this load
  // reaches the server without another `sdkReady`.
  auto second = Lottery::Init();
  EXPECT_NE(second, first);
  server.Answer(CloudScriptResponseCode::OK, Json{{"instantLotteries", Json::array({StateJson("wheel")})}});
  server.Answer(CloudScriptResponseCode::OK, Json{{"now", kServerNow}, {"nextRaffleTimestamp", kServerNow + 60}});
  EXPECT_EQ(second->CurrentState(), PromiseState::Resolved);
  EXPECT_TRUE(Lottery::Initialized());
  // After a success the same promise is returned, so a later Init starts no new load.
  EXPECT_EQ(Lottery::Init(), second);
  EXPECT_EQ(Lottery::Instant().GetConfig("wheel")->maximumAttempts, 3);
  EXPECT_EQ(Lottery::Instant().GetLotteries().size(), 1u);
  EXPECT_EQ(Lottery::Daily().Now(), kServerNow);
  // Comparing addresses shows that the handler reads the very same settings object and not a copy
  // with equal values.
  EXPECT_EQ(&Lottery::Daily().GetConfig(), &Lottery::Config()->dailyLottery) << "the handlers share the settings";
}

// Init is never called here, so each access has to throw.
TEST_F(LotteryInitTests, TheHandlersThrowOneAndTheSameError) {
  std::exception_ptr thrown[2];
  for (std::exception_ptr& error : thrown) {
    try {
      Lottery::SlotMachine();
    } catch (...) {
      // The pointer stays null if nothing was thrown. Two exception pointers are equal only when
      // they refer to the same exception object or are both null, so equal messages would not be
      // enough.
      error = std::current_exception();
    }
  }
  EXPECT_EQ(thrown[0], Lottery::NotInitializedException());
  EXPECT_EQ(thrown[1], thrown[0]);
}

}  // namespace
