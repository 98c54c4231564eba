/*
 * Tests reading and spending from a wallet through the server functions, on both engines. Setup
 * signs in one player with a spend limit of 500, and tests set the starting balance directly in
 * the database. They then call the functions through the fixture and compare three things: the
 * answer, the stored balance and the ledger rows.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "FunctionTestFixture.h"
#include "backend/functions/WalletLedger.h"

namespace backend_testing {
namespace {

using engine::Json;

// The game's own server functions, with a small spend limit so the bound is reachable.
class WalletFunctionTests : public FunctionTestFixture {
 protected:
  void SetUp() override {
    FunctionTestFixture::SetUp();
    // A skip in the base setup returns from that call alone, so this one must stop too before it
    // uses what was not set up.
    if (IsSkipped()) return;
    StartGameFunctions({.maxSpendQuibs = 500});
    SignIn("wallet-device");
  }

  // Replaces the wallet row whether or not one exists, in one transaction. It adds no ledger row,
  // so what `Ledger` returns comes from the functions under test.
  void SetBalance(std::int64_t credits) {
    backend::InTransaction(store->Pool(), [&](backend::Connection& db) {
      db.Execute("DELETE FROM wallets WHERE player_id = $1", std::array<backend::SqlValue, 1>{player});
      db.Execute("INSERT INTO wallets (player_id, quib_credits, country) VALUES ($1, $2, 'NL')",
                 std::array<backend::SqlValue, 2>{player, credits});
    });
  }

  // Sorted by creation time, so the last row is the newest only when the changes were made at
  // different times.
  backend::SqlRows Ledger() {
    return backend::InTransaction(store->Pool(), [&](backend::Connection& db) {
      return db.Execute("SELECT change, balance FROM wallet_ledger WHERE player_id = $1 ORDER BY created_at",
                        std::array<backend::SqlValue, 1>{player});
    });
  }
};

TEST_P(WalletFunctionTests, ANewPlayersWalletIsEmptyWithNoCountry) {
  const Json result = Run("GetWallet", Json::object())["FunctionResult"];
  EXPECT_EQ(result, (Json{{"quibCredits", 0}, {"country", nullptr}}));
}

TEST_P(WalletFunctionTests, ReadingAWalletWaitsForNoWriterAndAnswersWhatIsCommitted) {
  SetBalance(50);
  backend::InTransaction(store->Pool(), [&](backend::Connection& db) {
    backend::LockedWallet wallet = backend::LockWallet(db, player);
    // Takes 50 down to 30, but uncommitted until the callback returns, so the read below must
    // still answer 50.
    backend::ChangeBalance(db, player, wallet, -20, "Test", 0);
    // This thread holds the writer's turn and the wallet's lock: a read that waited for either would never answer.
    EXPECT_EQ(Run("GetWallet", Json::object())["FunctionResult"], (Json{{"quibCredits", 50}, {"country", "NL"}}));
  });
  EXPECT_EQ(Run("GetWallet", Json::object())["FunctionResult"]["quibCredits"], 30);
}

TEST_P(WalletFunctionTests, SpendingTakesOnlyWhatTheBoundsAndTheBalanceAllow) {
  struct Case {
    const char* why;
    std::int64_t balance;
    std::int64_t amount;
    int code;
    std::int64_t after;
  };
  // Both limit cases hold more than they ask for, so the bound of 500 alone decides them: 500 of
  // 600 leaves 100, 501 of 900 is refused.
  const Case cases[] = {
      {"a plain spend", 120, 20, 200, 100},
      {"the whole balance", 120, 120, 200, 0},
      {"the limit itself", 600, 500, 200, 100},
      {"more than the balance", 120, 121, 400, 120},
      {"more than the limit", 900, 501, 400, 900},
      {"nothing", 120, 0, 400, 120},
      {"a negative amount would credit", 120, -50, 400, 120},
  };
  // Runs across the cases because resetting the balance does not clear the ledger; the three
  // accepted spends bring it to 3.
  std::size_t ledgerRows = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetBalance(c.balance);
    now += 1000;  // orders the ledger rows
    const Json answer = Run("SpendQuibs", Json{{"amount", c.amount}}.dump())["FunctionResult"];
    EXPECT_EQ(answer["code"], c.code);
    EXPECT_EQ(answer["wallet"]["quibCredits"], c.after);
    EXPECT_EQ(answer["wallet"]["country"], "NL");
    EXPECT_EQ(Run("GetWallet", Json::object())["FunctionResult"]["quibCredits"], c.after);
    if (c.code == 200) ++ledgerRows;
    const backend::SqlRows ledger = Ledger();
    // Stops the test on a mismatch, so `back()` below is not called on an empty ledger.
    ASSERT_EQ(ledger.size(), ledgerRows) << "one ledger row per change, none for a refusal";
    if (c.code == 200) {
      EXPECT_EQ(ledger.back().Int(0), -c.amount);
      EXPECT_EQ(ledger.back().Int(1), c.after);
    }
  }
}

TEST_P(WalletFunctionTests, AnUnreadableAmountFailsTheFunctionAndChangesNothing) {
  SetBalance(50);
  // Text that is not JSON, an amount given as a string, a fractional amount and no parameter at
  // all.
  for (const Json& parameter :
       {Json("not json"), Json(Json{{"amount", "5"}}.dump()), Json(Json{{"amount", 2.5}}.dump()), Json()}) {
    SCOPED_TRACE(parameter.dump());
    EXPECT_EQ(Run("SpendQuibs", parameter)["Error"]["Error"], "JavascriptException");
  }
  EXPECT_EQ(Run("GetWallet", Json::object())["FunctionResult"]["quibCredits"], 50);
  EXPECT_TRUE(Ledger().empty());
}

TEST_P(WalletFunctionTests, ConcurrentSpendsThroughSeveralServersTakeEachQuibOnce) {
  SetBalance(50);
  int taken = 0;
  // Eight spends of 10 ask for 80 out of 50, so three must be refused however they interleave.
  for (const Json& answer : AtOnce(8, "SpendQuibs", Json{{"amount", 10}}.dump())) {
    ASSERT_TRUE(answer.is_object()) << answer;
    taken += answer["code"] == 200 ? 1 : 0;
  }
  EXPECT_EQ(taken, 5) << "five spends of 10 fit in 50";
  EXPECT_EQ(Run("GetWallet", Json::object())["FunctionResult"]["quibCredits"], 0);
  // Summing the ledger catches a spend that was answered once but recorded twice, which the count
  // of answers would miss.
  std::int64_t spent = 0;
  for (const backend::SqlRow& row : Ledger()) spent += row.Int(0);
  EXPECT_EQ(spent, -50) << "one ledger row per spend";
}

INSTANTIATE_TEST_SUITE_P(Engines, WalletFunctionTests, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

}  // namespace
}  // namespace backend_testing
