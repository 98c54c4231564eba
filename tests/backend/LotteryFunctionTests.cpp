/*
 * Checks the lottery, raffle and slot machine functions as one signed-in player, and then the
 * rules that their settings must meet. The settings live in the store's title data as JSON text; a
 * test puts them there, calls functions through the service, and compares the answers with the
 * wallet, the ledger and the row counts. Time stands still unless a test moves `now`. That matters
 * because an equal enrolment or claim within ten seconds gets the earlier answer again, and
 * because cooldowns and raffles depend on the clock. The function tests run on both store engines.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "FunctionTestFixture.h"
#include "backend/functions/LotteryRules.h"

namespace backend_testing {
namespace {

using engine::Json;

// "wheel": two attempts, then ten minutes of cooldown; every draw pays 50. "super": locked until "wheel" has been
// entered twice. The raffle: 3 numbers of 10, up to 2 tickets, one raffle an hour.
Json TestConfig() {
  // Chances are set so that results can be foretold. "wheel" and "super" win on each draw, while
  // "consolation" cannot win its prize and so pays 3 to 5, with attempts enough for many draws.
  // The slot machine has a single slot, so an accepted bet comes back times 2.5.
  return Json::parse(R"({
    "instantLotteries": [
      {"id": "wheel", "maximumAttempts": 2, "cooldownMinutes": 10, "possibleRewards": [{"amount": 50, "chance": 100}],
       "minConsolatoryPrize": 1, "maxConsolatoryPrize": 3},
      {"id": "super", "maximumAttempts": 1, "cooldownMinutes": 60, "possibleRewards": [{"amount": 1000, "chance": 100}],
       "condition": {"type": "wheel", "targetAmount": 2}, "isSuper": true,
       "minConsolatoryPrize": 1, "maxConsolatoryPrize": 1},
      {"id": "consolation", "maximumAttempts": 1000, "possibleRewards": [{"amount": 500, "chance": 0}],
       "giveConsolatoryPrize": true, "minConsolatoryPrize": 3, "maxConsolatoryPrize": 5}
    ],
    "dailyLottery": {"rewardsPerGuessedNumber": [{"numbersGuessed": 2, "reward": 20}, {"numbersGuessed": 3, "reward": 300}],
                     "maximumTicketsPerRaffle": 2, "numbersToPickAmount": 3, "totalNumbersAmount": 10,
                     "cooldownHours": 1},
    "slotMachine": {"slots": [{"chance": 1, "multiplier": 2.5}]}
  })");
}

class LotteryFunctionTests : public FunctionTestFixture {
 protected:
  static constexpr std::int64_t kWindow = 10'000;  // the shipped repeat window

  void SetUp() override {
    FunctionTestFixture::SetUp();
    if (IsSkipped()) return;
    StartGameFunctions();
    SignIn("lottery-device");
    SetConfig(TestConfig());
  }

  // The functions pick up the new settings on their next call, so tests can change them without
  // building a new service.
  void SetConfig(const Json& config) { store->SetTitleData("LotteryConfig", config.dump()); }

  // A function that throws has its details under "Error" instead; tests for that case call Run and
  // read the whole reply.
  Json Result(const std::string& function, const Json& parameter = Json()) {
    return Run(function, parameter)["FunctionResult"];
  }

  // Moves the clock past the repeat window, so the next call is a new one.
  Json Enroll(const std::string& id) {
    // The step comes before the call, so `now` afterwards is still the time of the enrolment,
    // which tests use to work out the cooldown. Tests at an exact edge in time call Result
    // instead.
    now += kWindow;
    return Result("EnrollInstantLottery", id);
  }

  // Writes the wallet row directly and adds nothing to the ledger, so after this the ledger's sum
  // no longer equals the balance. Deleting first makes it work whether or not the player has a
  // wallet yet.
  void SetBalance(std::int64_t credits) {
    backend::InTransaction(store->Pool(), [&](backend::Connection& db) {
      db.Execute("DELETE FROM wallets WHERE player_id = $1", std::array<backend::SqlValue, 1>{player});
      db.Execute("INSERT INTO wallets (player_id, quib_credits, country) VALUES ($1, $2, NULL)",
                 std::array<backend::SqlValue, 2>{player, credits});
    });
  }

  // Asks through the game function, as a client would, and not from the table.
  std::int64_t Balance() { return Result("GetWallet", Json::object())["quibCredits"].get<std::int64_t>(); }

  // The ledger's changes in order; their sum must always be the balance.
  std::vector<std::int64_t> Ledger() {
    std::vector<std::int64_t> changes;
    // Rows of the same millisecond are ordered by their resulting balance. A bet of 11 from 100
    // leaves 89 and its win of 27 leaves 116, so the bet comes first although both have the same
    // time. Two wins at one instant also keep their order, as the balance rises.
    backend::InTransaction(store->Pool(), [&](backend::Connection& db) {
      for (const backend::SqlRow& row :
           db.Execute("SELECT change FROM wallet_ledger WHERE player_id = $1 ORDER BY created_at, balance",
                      std::array<backend::SqlValue, 1>{player})) {
        changes.push_back(row.Int(0));
      }
    });
    return changes;
  }

  std::int64_t LedgerSum() {
    std::int64_t sum = 0;
    for (std::int64_t change : Ledger()) sum += change;
    return sum;
  }

  std::int64_t Rows(const char* table) {
    backend::ConnectionPool::Lease db = store->Pool().Acquire();
    // A table name cannot be a bound parameter, so it is joined into the statement; pass literal
    // names.
    return db->Execute(std::string("SELECT COUNT(*) FROM ") + table).front().Int(0);
  }

  // Answers null when the lottery is not in the list, so a comparison with a member then fails.
  Json State(const std::string& id) {
    const Json states = Result("GetInstantLotteries")["instantLotteries"];
    for (const Json& state : states) {
      if (state["id"] == id) return state;
    }
    return Json();
  }
};

TEST_P(LotteryFunctionTests, AttemptsRunOutThenTheCooldownGivesThemBack) {
  // A player who has not entered yet gets a state of zeros without a row behind it.
  EXPECT_EQ(State("wheel"),
            (Json{{"attemptsMade", 0}, {"unlockTimestamp", 0}, {"id", "wheel"}, {"conditionCounter", 0}}));
  EXPECT_EQ(Rows("instant_lottery_states"), 0) << "reading the states writes nothing";

  const Json first = Enroll("wheel");
  EXPECT_EQ(first["code"], 200);
  EXPECT_EQ(first["reward"], 50);
  EXPECT_EQ(first["state"]["attemptsMade"], 1);
  EXPECT_EQ(first["state"]["unlockTimestamp"], 0) << "no cooldown while attempts are left";
  EXPECT_EQ(first["wallet"]["quibCredits"], 50);

  const Json last = Enroll("wheel");
  // Cooldowns are kept in seconds while `now` is in milliseconds: ten minutes are 600 seconds from
  // the enrolment just made.
  const std::int64_t unlock = now / 1000 + 600;
  EXPECT_EQ(last["state"]["attemptsMade"], 2);
  EXPECT_EQ(last["state"]["unlockTimestamp"], unlock) << "the last attempt starts the cooldown";

  // The wallet stays at 100, the two paid attempts of 50.
  const Json refused = Enroll("wheel");
  EXPECT_EQ(refused["code"], 429);
  EXPECT_EQ(refused["reward"], 0);
  EXPECT_EQ(refused["wallet"]["quibCredits"], 100);

  // Sets the clock to the exact second, which Enroll would move ten seconds too far.
  now = (unlock - 1) * 1000;
  EXPECT_EQ(Result("EnrollInstantLottery", "wheel")["code"], 429) << "one second before the cooldown ends";
  now = unlock * 1000;
  EXPECT_EQ(State("wheel")["attemptsMade"], 0) << "the attempts come back when the cooldown ends";
  // The refusal one second earlier lies within the repeat window, yet this call succeeds: a
  // refusal is not kept as the answer for later calls.
  const Json again = Result("EnrollInstantLottery", "wheel");
  EXPECT_EQ(again["code"], 200);
  EXPECT_EQ(again["state"]["attemptsMade"], 1);

  EXPECT_EQ(Ledger(), (std::vector<std::int64_t>{50, 50, 50})) << "one ledger row per paid attempt";
  EXPECT_EQ(Balance(), 150);
}

TEST_P(LotteryFunctionTests, AConditionCountsEnrolmentsInItsLotteryUntilItsTarget) {
  // Trying the locked lottery does not count towards its own condition.
  const Json locked = Enroll("super");
  EXPECT_EQ(locked["code"], 403);
  EXPECT_EQ(locked["state"]["conditionCounter"], 0);

  const Json first = Enroll("wheel");
  // Lists the other lotteries whose condition counter this enrolment moved, so a client can update
  // them without asking for all states.
  ASSERT_EQ(first["affectedLotteries"].size(), 1u);
  EXPECT_EQ(first["affectedLotteries"][0]["id"], "super");
  EXPECT_EQ(first["affectedLotteries"][0]["conditionCounter"], 1);
  EXPECT_EQ(Enroll("wheel")["affectedLotteries"][0]["conditionCounter"], 2);

  // An hour covers the wheel's ten minutes, so the next enrolment is paid and not refused;
  // otherwise the empty list would prove nothing about the target.
  now += 3'600'000;  // the wheel's cooldown is over
  EXPECT_EQ(Enroll("wheel")["affectedLotteries"], Json::array()) << "a reached target counts no further";
  EXPECT_EQ(State("super")["conditionCounter"], 2);

  const Json unlocked = Enroll("super");
  EXPECT_EQ(unlocked["code"], 200);
  EXPECT_EQ(unlocked["reward"], 1000);
  // Three wheel prizes of 50 and one of 1000.
  EXPECT_EQ(Balance(), 1150);
}

TEST_P(LotteryFunctionTests, ARepeatedEnrolmentWithinTheWindowAnswersTheSameAndPaysOnce) {
  const Json first = Enroll("wheel");
  // 9,999 ms after the first call is still inside the window. The whole answer has to match, the
  // state and the wallet included.
  now += kWindow - 1;
  EXPECT_EQ(Result("EnrollInstantLottery", "wheel"), first);
  EXPECT_EQ(Ledger().size(), 1u);
  EXPECT_EQ(State("wheel")["attemptsMade"], 1);

  // Exactly 10,000 ms after the first call. The repeat in between has not made the window longer.
  now += 1;
  EXPECT_EQ(Result("EnrollInstantLottery", "wheel")["state"]["attemptsMade"], 2) << "after the window: a new attempt";
  EXPECT_EQ(Ledger().size(), 2u);
}

TEST_P(LotteryFunctionTests, UnknownLotteriesAndUnreadableIdsPayNothing) {
  const Json unknown = Enroll("nope");
  EXPECT_EQ(unknown["code"], 404);
  EXPECT_EQ(unknown["reward"], 0);
  // The parameter must be the id as plain text. A missing one, a number or an object makes the
  // function throw, while a readable but unknown id gets a normal answer with code 404.
  for (const Json& parameter : {Json(), Json(5), Json{{"id", "wheel"}}}) {
    SCOPED_TRACE(parameter.dump());
    EXPECT_EQ(Run("EnrollInstantLottery", parameter)["Error"]["Error"], "JavascriptException");
  }
  EXPECT_TRUE(Ledger().empty());
  EXPECT_EQ(Rows("instant_lottery_states"), 0);
}

TEST_P(LotteryFunctionTests, AMissedPrizePaysAConsolationFromItsRange) {
  std::set<std::int64_t> paid;
  // If the three amounts are equally likely, the chance of missing one in 60 draws is about 3 *
  // (2/3)^60, far below one in a billion. Enroll moves the clock each time, so no draw is a
  // repeated answer.
  for (int i = 0; i < 60; ++i) paid.insert(Enroll("consolation")["reward"].get<std::int64_t>());
  EXPECT_EQ(paid, (std::set<std::int64_t>{3, 4, 5})) << "never the 0-chance prize; every consolation amount";
  EXPECT_EQ(Balance(), LedgerSum());
}

TEST_P(LotteryFunctionTests, SettingsThatDoNotReadFailTheFunctionsButTheRaffleStillAnswers) {
  Json config = TestConfig();
  // One bad value in one lottery makes the settings unreadable as a whole, so the listing below
  // fails too.
  config["instantLotteries"][0]["minConsolatoryPrize"] = 0;
  SetConfig(config);
  EXPECT_EQ(Run("EnrollInstantLottery", "wheel")["Error"]["Error"], "JavascriptException");
  EXPECT_EQ(Run("GetInstantLotteries", Json())["Error"]["Error"], "JavascriptException");
  const Json data = Result("GetDailyLotteryData");
  EXPECT_EQ(data["rewardIsReady"], false);
  // The test settings have a raffle each hour; a time that is a multiple of 86,400 seconds shows
  // that the daily default took over.
  EXPECT_EQ(data["nextRaffleTimestamp"].get<std::int64_t>() % 86'400, 0) << "the default raffle: one a day";
  EXPECT_TRUE(Ledger().empty());
}

TEST_P(LotteryFunctionTests, WithoutSettingsThereAreNoLotteriesAndTheDefaultRaffle) {
  // Removes the settings SetUp has stored. Missing settings are not an error, unlike the
  // unreadable ones in the test above.
  backend::InTransaction(store->Pool(), [&](backend::Connection& db) { db.Execute("DELETE FROM title_data"); });
  EXPECT_EQ(Result("GetInstantLotteries"), (Json{{"instantLotteries", Json::array()}}));
  EXPECT_EQ(Enroll("wheel")["code"], 404);
  EXPECT_EQ(Result("GetDailyLotteryData")["nextRaffleTimestamp"].get<std::int64_t>() % 86'400, 0);
}

TEST_P(LotteryFunctionTests, TheRaffleTakesTicketsThenPaysTheDrawnNumbersOnce) {
  // With one raffle an hour the id is the number of hours since the epoch. At 7,200,000 ms that is
  // 7200 / 3600 + 1 = 3, drawn at second 10,800.
  const std::int64_t hour = now / 1000 / 3600 + 1;  // the upcoming raffle's id and hour
  const Json fresh = Result("GetDailyLotteryData");
  EXPECT_EQ(fresh, (Json{{"nextRaffleId", hour},
                         {"tickets", Json::array()},
                         {"raffleHistory", Json::array()},
                         {"nextRaffleTimestamp", hour * 3600},
                         {"rewardIsReady", false},
                         {"now", now / 1000}}));

  struct Case {
    const char* why;
    Json numbers;
  };
  // A ticket needs three different whole numbers from 1 to 10; each case breaks one of these
  // rules.
  const Case refused[] = {
      {"too few", Json{1, 2}},    {"too many", Json{1, 2, 3, 4}},      {"twice the same", Json{1, 1, 2}},
      {"below 1", Json{0, 1, 2}}, {"above the range", Json{1, 2, 11}}, {"not numbers", Json{"1", 2, 3}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Result("RegisterDailyLottery", Json{{"id", 0}, {"numbers", c.numbers}})["code"], 400);
  }
  EXPECT_EQ(Rows("raffle_tickets"), 0);

  // The id sent is not the one kept: the tickets below come back numbered 1 and 2 although both
  // were sent with 0.
  EXPECT_EQ(Result("RegisterDailyLottery", Json{{"id", 0}, {"numbers", {1, 2, 3}}})["code"], 200);
  const Json second = Result("RegisterDailyLottery", Json{{"id", 0}, {"numbers", {1, 2, 9}}});
  EXPECT_EQ(second["data"]["tickets"], (Json::parse(R"([{"id":1,"numbers":[1,2,3]},{"id":2,"numbers":[1,2,9]}])")));
  // These numbers are valid, so 409 comes from the limit of two tickets and not from the ticket
  // itself.
  const Json full = Result("RegisterDailyLottery", Json{{"id", 0}, {"numbers", {4, 5, 6}}});
  EXPECT_EQ(full["code"], 409);
  EXPECT_EQ(Result("ClaimDailyLotteryReward")["code"], 404) << "nothing to claim before the draw";

  // The raffle ends at the very start of its hour, not a moment after it.
  now = hour * 3'600'000;
  const Json ended = Result("GetDailyLotteryData");
  EXPECT_EQ(ended["rewardIsReady"], true);
  // Until the reward is claimed the data stays on the ended raffle with its tickets; the claim
  // below is what moves it on to hour + 1.
  EXPECT_EQ(ended["nextRaffleTimestamp"], hour * 3600);
  EXPECT_EQ(ended["tickets"].size(), 2u);
  EXPECT_EQ(Rows("raffle_draws"), 0) << "reading the data draws nothing";
  EXPECT_EQ(Result("RegisterDailyLottery", Json{{"id", 0}, {"numbers", {4, 5, 6}}})["code"], 409)
      << "the ended raffle is claimed first";

  // This raffle's draw, fixed before the first claim needs it.
  backend::InTransaction(store->Pool(), [&](backend::Connection& db) {
    // A claim uses a draw that is already stored and makes one only when there is none. With 1, 2,
    // 3 drawn, the first ticket has three right for 300 and the second has two right for 20, 320
    // together.
    db.Execute("INSERT INTO raffle_draws (raffle_id, numbers, raffle_at) VALUES ($1, '[1,2,3]', $2)",
               std::array<backend::SqlValue, 2>{hour, hour * 3600});
  });
  const Json claim = Result("ClaimDailyLotteryReward");
  EXPECT_EQ(claim["code"], 200);
  EXPECT_EQ(claim["totalReward"], 320);
  EXPECT_EQ(claim["raffle"], (Json{{"id", hour}, {"numbers", {1, 2, 3}}, {"timestamp", hour * 3600}}));
  EXPECT_EQ(claim["ticketResults"][0]["numbersGuessed"], 3);
  EXPECT_EQ(claim["ticketResults"][0]["reward"], 300);
  EXPECT_EQ(claim["ticketResults"][1]["numbersGuessed"], 2);
  EXPECT_EQ(claim["wallet"]["quibCredits"], 320);
  EXPECT_EQ(claim["data"]["rewardIsReady"], false);
  EXPECT_EQ(claim["data"]["nextRaffleId"], hour + 1);
  ASSERT_EQ(claim["data"]["raffleHistory"].size(), 1u);
  // The history entry must tell the same draw as the claim's own answer.
  EXPECT_EQ(claim["data"]["raffleHistory"][0]["raffle"], claim["raffle"]);

  // Just inside the repeat window; one more millisecond and the claim is a new one that finds
  // nothing left.
  now += kWindow - 1;
  EXPECT_EQ(Result("ClaimDailyLotteryReward"), claim) << "a retried claim answers the same";
  now += 1;
  EXPECT_EQ(Result("ClaimDailyLotteryReward")["code"], 404);
  // Both tickets are paid in a single ledger row.
  EXPECT_EQ(Ledger(), (std::vector<std::int64_t>{320}));
}

TEST_P(LotteryFunctionTests, AClaimDrawsDistinctNumbersInRangeOncePerRaffle) {
  const std::int64_t hour = now / 1000 / 3600 + 1;
  ASSERT_EQ(Result("RegisterDailyLottery", Json{{"id", 0}, {"numbers", {1, 2, 3}}})["code"], 200);
  // No draw is stored this time, so the claim has to make one.
  now = hour * 3'600'000;
  const Json numbers = Result("ClaimDailyLotteryReward")["raffle"]["numbers"];
  ASSERT_EQ(numbers.size(), 3u);
  std::set<std::int64_t> distinct;
  for (const Json& number : numbers) {
    EXPECT_GE(number.get<std::int64_t>(), 1);
    EXPECT_LE(number.get<std::int64_t>(), 10);
    distinct.insert(number.get<std::int64_t>());
  }
  // A set drops duplicates, so three entries mean three different numbers.
  EXPECT_EQ(distinct.size(), 3u);
  EXPECT_EQ(Rows("raffle_draws"), 1);
  // The ticket may have won or not; the ledger has to agree with the wallet in either case.
  EXPECT_EQ(Balance(), LedgerSum());
}

TEST_P(LotteryFunctionTests, TheSlotMachineTakesTheBetAndPaysItsMultiple) {
  // Gives the player credits without a ledger row, so the ledger checked below holds the machine's
  // changes alone.
  SetBalance(100);
  struct Case {
    const char* why;
    std::int64_t bet;
  };
  for (const Case& c : {Case{"nothing", 0}, Case{"a negative bet would credit", -10}, Case{"above the balance", 101},
                        Case{"above the limit", 100'001}}) {
    SCOPED_TRACE(c.why);
    const Json refused = Result("RollSlotMachine", Json{{"bet", c.bet}});
    EXPECT_EQ(refused["code"], 400);
    EXPECT_EQ(refused["wallet"]["quibCredits"], 100);
  }
  // A fraction is not a bet outside the limits but an unreadable parameter, so the function throws
  // instead of answering 400.
  EXPECT_EQ(Run("RollSlotMachine", Json{{"bet", 1.5}})["Error"]["Error"], "JavascriptException");
  EXPECT_TRUE(Ledger().empty());

  // Passes the parameter as JSON text where the calls above pass an object; the function takes
  // both. 11 * 2.5 = 27.5 is paid as 27, and 100 - 11 + 27 = 116.
  const Json won = Result("RollSlotMachine", Json{{"bet", 11}}.dump());
  EXPECT_EQ(won["code"], 200);
  EXPECT_EQ(won["multiplier"], 2.5);
  EXPECT_EQ(won["reward"], 27) << "the win rounds down";
  EXPECT_EQ(won["wallet"]["quibCredits"], 116);
  EXPECT_EQ(Ledger(), (std::vector<std::int64_t>{-11, 27}));
  // The refused bets left no row.
  EXPECT_EQ(Rows("slot_bets"), 1);

  Json config = TestConfig();
  config.erase("slotMachine");
  SetConfig(config);
  EXPECT_EQ(Result("RollSlotMachine", Json{{"bet", 5}})["code"], 404);
}

TEST_P(LotteryFunctionTests, ConcurrentCallsNeverPayTwiceOrSpendWhatIsNotThere) {
  // All six calls carry the same `now` and the same id, so whichever comes first does the work and
  // the others must get its answer.
  const std::vector<Json> enrolments = AtOnce(6, "EnrollInstantLottery", "wheel");
  for (const Json& answer : enrolments) EXPECT_EQ(answer, enrolments.front());
  EXPECT_EQ(enrolments.front()["code"], 200);
  EXPECT_EQ(Ledger().size(), 1u) << "one enrolment paid";

  Json config = TestConfig();
  // With nothing won, no credits flow back between the bets, so the number that fit does not
  // depend on their order.
  config["slotMachine"]["slots"][0]["multiplier"] = 0;
  SetConfig(config);
  SetBalance(30);
  int taken = 0;
  // Equal bets at the same instant are separate bets, unlike equal enrolments; the balance is what
  // stops the fourth.
  for (const Json& answer : AtOnce(6, "RollSlotMachine", Json{{"bet", 10}})) taken += answer["code"] == 200 ? 1 : 0;
  EXPECT_EQ(taken, 3) << "three bets of 10 fit in 30";
  EXPECT_EQ(Balance(), 0);

  const std::int64_t hour = now / 1000 / 3600 + 1;
  ASSERT_EQ(Result("RegisterDailyLottery", Json{{"id", 0}, {"numbers", {1, 2, 3}}})["code"], 200);
  now = hour * 3'600'000;
  // No draw is stored yet, so the six servers also compete to make it.
  const std::vector<Json> claims = AtOnce(6, "ClaimDailyLotteryReward", Json());
  for (const Json& answer : claims) EXPECT_EQ(answer, claims.front());
  EXPECT_EQ(Rows("raffle_claims"), 1);
  EXPECT_EQ(Rows("raffle_draws"), 1);
  // The balance was 0 before, so it equals one payout exactly, also when the ticket won nothing.
  EXPECT_EQ(Balance(), claims.front()["totalReward"]);
}

TEST(LotteryRules, SettingsAreCheckedWhole) {
  struct Case {
    const char* why;
    const char* change;  // a JSON merge patch on the test settings
    const char* error;   // part of the refusal; empty when accepted
  };
  // A merge patch replaces a list whole but merges objects member by member. A patch with
  // "instantLotteries" therefore drops all three test lotteries for its own, while one with
  // "dailyLottery" changes just the members it names. In the chances case 60 + 41 = 101 is one too
  // many.
  const Case cases[] = {
      {"the test settings", "{}", ""},
      {"a consolation minimum of 0",
       R"({"instantLotteries":[{"id":"a","minConsolatoryPrize":0,"maxConsolatoryPrize":3}]})", "minConsolatoryPrize"},
      {"a minimum above the maximum",
       R"({"instantLotteries":[{"id":"a","minConsolatoryPrize":4,"maxConsolatoryPrize":3}]})", "maxConsolatoryPrize"},
      {"no consolation bounds", R"({"instantLotteries":[{"id":"a"}]})", "minConsolatoryPrize"},
      {"chances above a hundred",
       R"({"instantLotteries":[{"id":"a","minConsolatoryPrize":1,"maxConsolatoryPrize":1,
           "possibleRewards":[{"amount":1,"chance":60},{"amount":2,"chance":41}]}]})",
       "more than 100"},
      {"no attempts",
       R"({"instantLotteries":[{"id":"a","maximumAttempts":0,"minConsolatoryPrize":1,"maxConsolatoryPrize":1}]})",
       "instantLotteries[0].maximumAttempts"},
      {"a condition on no lottery",
       R"({"instantLotteries":[{"id":"a","minConsolatoryPrize":1,"maxConsolatoryPrize":1,
           "condition":{"type":"b","targetAmount":1}}]})",
       "another instant lottery"},
      {"an inactive condition",
       R"({"instantLotteries":[{"id":"a","minConsolatoryPrize":1,"maxConsolatoryPrize":1,
           "condition":{"type":"","targetAmount":3}}]})",
       ""},
      {"more numbers than the raffle has", R"({"dailyLottery":{"numbersToPickAmount":11,"totalNumbersAmount":10}})",
       "numbersToPickAmount"},
      {"a raffle without hours", R"({"dailyLottery":{"cooldownHours":0}})", "cooldownHours"},
      {"a slot machine that never stops", R"({"slotMachine":{"slots":[{"chance":0,"multiplier":2}]}})", "slots"},
      {"a text where a number goes", R"({"dailyLottery":{"historySize":"30"}})", "dailyLottery.historySize"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Starts from a new copy each time, so one case's patch does not carry over to the next.
    Json config = TestConfig();
    config.merge_patch(Json::parse(c.change));
    if (std::string(c.error).empty()) {
      EXPECT_NO_THROW(backend::LotteryRules::FromTitleData(config.dump()));
      continue;
    }
    try {
      backend::LotteryRules::FromTitleData(config.dump());
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      // The message has to name the setting at fault, not just refuse it.
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
  }
  // Text that is not JSON ends in the same exception type as a bad value, so callers need one
  // handler.
  EXPECT_THROW(backend::LotteryRules::FromTitleData("{"), std::invalid_argument);
}

// The wheel lays out the first prize and the consolation range as its faces, so every amount the server can draw for
// it must have a face of its own; the sample scene's lotteries "test" (unlocked by "test3") must exist too.
TEST(LotteryRules, TheShippedSettingsAreAcceptedAndEveryWheelPrizeHasAFace) {
  // Reads the seed from the source tree, so an edit to the shipped settings is tested here.
  std::ifstream file(std::string(LEAPRUN_SOURCE_DIR) + "/backend/seed/Seed.json");
  ASSERT_TRUE(file);
  const Json seed = Json::parse(file);
  // The seed holds the settings as an object; dump() makes the text form that the store would
  // hold.
  const backend::LotteryRules rules = backend::LotteryRules::FromTitleData(seed["titleData"]["LotteryConfig"].dump());

  const backend::InstantLotteryRule* wheel = rules.FindInstant("fortune_wheel");
  ASSERT_NE(wheel, nullptr);
  ASSERT_EQ(wheel->prizes.size(), 1u) << "only the first prize has a face";
  EXPECT_TRUE(wheel->giveConsolatoryPrize);
  // Both ends of the range can be paid, hence the + 1: 3 to 9 would be 7 amounts.
  const std::int64_t consolations = wheel->maxConsolatoryPrize - wheel->minConsolatoryPrize + 1;
  EXPECT_EQ(consolations, 7) << "eight faces: the prize and seven distinct consolations";
  // A prize inside the consolation range would put the same amount on two faces, and a result
  // could not be matched to one of them.
  EXPECT_TRUE(wheel->prizes[0].amount < wheel->minConsolatoryPrize ||
              wheel->prizes[0].amount > wheel->maxConsolatoryPrize);
  EXPECT_GT(wheel->cooldownMinutes, 1) << "long enough for the pause notification";

  const backend::InstantLotteryRule* test = rules.FindInstant("test");
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->conditionType, "test3");
  EXPECT_NE(rules.FindInstant("test3"), nullptr);
  EXPECT_FALSE(rules.dailyLottery.rewardsPerGuessedNumber.empty());
  EXPECT_FALSE(rules.slots.empty());
}

// The LotteryRules tests are plain TESTs, so they run once and not per engine.
INSTANTIATE_TEST_SUITE_P(Engines, LotteryFunctionTests, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

}  // namespace
}  // namespace backend_testing
