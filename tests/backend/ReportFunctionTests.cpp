/*
 * Sends ad and install-referrer reports through `ExecuteCloudScript` as one logged-in player, then
 * reads the `ad_reports` and `install_referrers` tables directly to see what was stored. The
 * session decides whose report it is, malformed reports must leave no row, and long referrers are
 * cut to a byte limit. The cutting function is also tested alone, without a store.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "BackendFixture.h"
#include "backend/functions/GameFunctions.h"
#include "backend/functions/ReportFunctions.h"
#include "backend/service/ServiceSettings.h"

namespace backend_testing {
namespace {

using engine::Json;

// The report functions as the game ships them, with a short referrer limit so the cut is easy to see.
class ReportFunctionTests : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    // The base may have skipped the test, and its skip does not end this function.
    if (IsSkipped()) return;
    backend::ServiceSettings settings;
    settings.clock = [this] { return now; };
    service = std::make_unique<backend::Service>(*store, backend::GameFunctions({.maxReferrerBytes = 8}),
                                                 std::move(settings));
    ticket = Login("reporting-device");
    player = PlayerIdOf("reporting-device");
    other = PlayerIdOf("someone-else");
  }

  // Passes on the whole reply, because a rejected report still arrives as a successful call with
  // its failure under "Error".
  Json Run(const std::string& function, const Json& parameter) {
    Json body{{"FunctionName", function}};
    if (!parameter.is_null()) body["FunctionParameter"] = parameter;
    const auto response = Call("ExecuteCloudScript", body, ticket);
    EXPECT_TRUE(response.Ok()) << response.errorMessage;
    return response.data;
  }

  backend::SqlRows Rows(const std::string& query) {
    return backend::InTransaction(store->Pool(), [&](backend::Connection& db) { return db.Execute(query); });
  }

  std::string ticket;
  std::string player;
  std::string other;
};

TEST_P(ReportFunctionTests, EachReportIsStoredForTheSessionsPlayerWhateverIdItNames) {
  EXPECT_EQ(Run("ReportInterstitialAd",
                Json{{"userId", other}, {"advertisementId", "ad-1"}, {"buildNumber", 41}})["FunctionResult"],
            Json::object());
  // Gives the second report a later `created_at`, so the order of the two rows in the query below
  // is certain.
  now += 1;
  EXPECT_EQ(Run("ReportRewardedAd",
                Json{{"userId", other}, {"placement", "general_ad"}, {"advertisementId", "ad-1"}, {"buildNumber", 41}}
                    .dump())["FunctionResult"],
            Json::object())
      << "the arguments may also come as JSON text";
  EXPECT_EQ(Run("ReportInstallReferrer",
                Json{{"referrer", "utm"}, {"buildNumber", 41}, {"isBricklyInstalled", true}})["FunctionResult"],
            (Json{{"code", 200}}));

  const backend::SqlRows ads =
      Rows("SELECT player_id, kind, placement, advertisement_id, build_number FROM ad_reports ORDER BY created_at");
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_EQ(ads[0].Text(0), player);
  EXPECT_EQ(ads[0].Text(1), "interstitial");
  // An interstitial report has no placement, which is stored as SQL NULL and not as empty text.
  EXPECT_TRUE(ads[0].IsNull(2));
  EXPECT_EQ(ads[0].Text(3), "ad-1");
  EXPECT_EQ(ads[0].Int(4), 41);
  EXPECT_EQ(ads[1].Text(0), player);
  EXPECT_EQ(ads[1].Text(1), "rewarded");
  EXPECT_EQ(ads[1].Text(2), "general_ad");

  const backend::SqlRows referrers =
      Rows("SELECT player_id, referrer, build_number, client_installed FROM install_referrers");
  ASSERT_EQ(referrers.size(), 1u);
  EXPECT_EQ(referrers[0].Text(0), player);
  EXPECT_EQ(referrers[0].Text(1), "utm");
  EXPECT_EQ(referrers[0].Int(2), 41);
  // The flag is read as a number, 1 for true, on both engines.
  EXPECT_EQ(referrers[0].Int(3), 1);
}

TEST_P(ReportFunctionTests, AReportWithoutItsFieldsFailsAndStoresNothing) {
  // Covers missing, null and wrongly typed fields. The number 18446744073709551615 is the largest
  // unsigned 64-bit value: it does not fit a signed one, and a plain conversion would turn it into
  // -1. The text "41" is not accepted as a number either.
  const struct {
    const char* function;
    Json parameter;
  } cases[] = {
      {"ReportInterstitialAd", Json()},
      {"ReportInterstitialAd", Json("not json")},
      {"ReportInterstitialAd", Json{{"advertisementId", "ad-1"}}},
      {"ReportInterstitialAd", Json{{"advertisementId", 7}, {"buildNumber", 41}}},
      {"ReportInterstitialAd", Json{{"advertisementId", "ad-1"}, {"buildNumber", 18446744073709551615ull}}},
      {"ReportRewardedAd", Json{{"advertisementId", "ad-1"}, {"buildNumber", 41}}},
      {"ReportRewardedAd", Json{{"placement", "p"}, {"advertisementId", "ad-1"}, {"buildNumber", "41"}}},
      {"ReportInstallReferrer", Json{{"referrer", "utm"}, {"buildNumber", 41}}},
      {"ReportInstallReferrer", Json{{"referrer", nullptr}, {"buildNumber", 41}, {"isBricklyInstalled", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " " + c.parameter.dump());
    EXPECT_EQ(Run(c.function, c.parameter)["Error"]["Error"], "JavascriptException");
  }
  // Checked once after all cases, so a row left behind by any of them fails the test.
  EXPECT_TRUE(Rows("SELECT kind FROM ad_reports").empty());
  EXPECT_TRUE(Rows("SELECT referrer FROM install_referrers").empty());
}

TEST_P(ReportFunctionTests, ALongReferrerIsCutOnACharacterBoundaryAndStoredAsData) {
  // The limit is 8 bytes, so 8 pass whole and 9 lose one. "1234567é" has 9 bytes, and since a cut
  // at 8 would leave half of the "é", only 7 are kept. The SQL text is cut after "DROP", its
  // eighth byte.
  const struct {
    std::string sent;
    std::string stored;
  } cases[] = {
      {"12345678", "12345678"},
      {"123456789", "12345678"},
      {"1234567\xC3\xA9", "1234567"},  // the two bytes of "é" would straddle the limit
      {"'); DROP TABLE players; --", "'); DROP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    // Makes this report the newest, so it comes first in the descending query.
    now += 1;
    Run("ReportInstallReferrer", Json{{"referrer", c.sent}, {"buildNumber", 1}, {"isBricklyInstalled", false}});
    const backend::SqlRows rows = Rows("SELECT referrer FROM install_referrers ORDER BY created_at DESC");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().Text(0), c.stored);
  }
  // The query still finds players, so the quoted SQL was not executed.
  EXPECT_FALSE(Rows("SELECT id FROM players").empty());
}

// Each "€" takes 3 bytes. A limit of 4 fits one and leaves a byte unused; a limit of 2 fits none,
// and the result is empty instead of a broken character.
TEST(ReportReferrerCut, NeverSplitsACharacter) {
  EXPECT_EQ(backend::CutToBytes("", 4), "");
  EXPECT_EQ(backend::CutToBytes("\xE2\x82\xAC\xE2\x82\xAC", 4), "\xE2\x82\xAC");  // "€€" to one "€"
  EXPECT_EQ(backend::CutToBytes("\xE2\x82\xAC", 2), "");
  EXPECT_EQ(backend::CutToBytes("abc", 0), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportFunctionTests, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

}  // namespace
}  // namespace backend_testing
