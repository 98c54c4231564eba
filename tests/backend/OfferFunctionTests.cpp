/*
 * Follows offers from acceptance through the provider's confirmation to the single payment, on
 * both database engines. AcceptOffer starts the time limit, ConfirmOfferCompletion marks the offer
 * done without paying, and then either ClaimOfferReward or CompleteOfferWallAction pays it,
 * whichever comes first. The fixture's helpers call these through the service and read the result
 * back from the wall, the wallet and the ledger, with the shared clock now moved by hand. Further
 * tests race the two paying functions, post signed confirmations over HTTP, and check the
 * catalogue parser without a database.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "FunctionTestFixture.h"
#include "backend/functions/OfferFunctions.h"
#include "backend/http/HttpServer.h"
#include "backend/offers/OfferCatalogue.h"
#include "backend/offers/OfferPostback.h"
#include "backend/offers/PostbackSignature.h"

namespace backend_testing {
namespace {

using engine::Json;

// Given to the postback handler and used to sign the test bodies, so a signature made with another
// key has to be refused.
constexpr const char* kSecret = "test-postback-secret";

// "tower": two hours to do it once accepted, pays 150. "puzzle": no time limit, pays 40.
Json TestCatalogue() {
  // Tests address these by position, offers[0] for the tower and offers[1] for the puzzle, so keep
  // the order. The puzzle leaves out hoursLimit, the addresses and desc, which the catalogue
  // accepts as optional.
  return Json::parse(R"({"offers": [
    {"title": "Tower", "id": "tower", "titleId": "tower-game", "hoursLimit": 2, "reward": 150,
     "iconUrl": "https://cdn.example.com/tower.png", "storeUrl": "https://store.example.com/tower", "desc": "Reach 10"},
    {"title": "Puzzle", "id": "puzzle", "titleId": "puzzle-game", "reward": 40}
  ]})");
}

// Both ids have to belong to the same offer: "tower" with "puzzle-game" is answered 404 like an
// unknown one.
Json Key(const std::string& id, const std::string& titleId) { return Json{{"offerId", id}, {"titleId", titleId}}; }

class OfferFunctionTests : public FunctionTestFixture {
 protected:
  void SetUp() override {
    FunctionTestFixture::SetUp();
    // The lines below need the store and the service, so a skipped base has to end this SetUp too.
    if (IsSkipped()) return;
    StartGameFunctions();
    SignIn("offer-device");
    SetCatalogue(TestCatalogue());
  }

  // Replaces the whole catalogue. The functions read it again on later calls, so a test can change
  // it halfway through.
  void SetCatalogue(const Json& catalogue) { store->SetTitleData("OfferWallConfig", catalogue.dump()); }

  // Strips the envelope down to the function's own answer. A test that expects the function to
  // fail uses Run directly, because the Error object is outside this part.
  Json Result(const std::string& function, const Json& parameter = Json()) {
    return Run(function, parameter)["FunctionResult"];
  }

  // Reads the state from the wall, as a client would see it, and not from the table. An id that is
  // not listed gives a null value, which equals neither true nor false in the checks.
  Json Data(const std::string& id) {
    const Json wall = Result("GetOfferWalls");
    for (const Json& offer : wall["offers"]) {
      if (offer["config"]["id"] == id) return offer["data"];
    }
    return Json();
  }

  // The provider's word that the player did `id`.
  int Confirm(const std::string& id) { return backend::ConfirmOfferCompletion(*store, player, id, now).status; }

  std::int64_t Balance() { return Result("GetWallet", Json::object())["quibCredits"].get<std::int64_t>(); }

  // Reads the rows directly, so a double payment shows as a second entry even if the balance
  // looked right. The query has no order, so compare lists of more than one entry only after
  // sorting them.
  std::vector<std::int64_t> Ledger() {
    std::vector<std::int64_t> changes;
    backend::ConnectionPool::Lease db = store->Pool().Acquire();
    for (const backend::SqlRow& row : db->Execute("SELECT change FROM wallet_ledger WHERE player_id = $1",
                                                  std::array<backend::SqlValue, 1>{player})) {
      changes.push_back(row.Int(0));
    }
    return changes;
  }

  // Runs each call at once, each through its own server on the same database.
  std::vector<Json> AtOnce(const std::vector<std::pair<std::string, Json>>& calls) {
    // Declared before the services, which are built on these stores, so that the services are
    // destroyed first.
    std::vector<std::unique_ptr<backend::Store>> stores;
    std::vector<std::unique_ptr<backend::Service>> services;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      stores.push_back(OpenAgain());
      backend::ServiceSettings settings;
      // The threads read now without a lock, so it must not change until they are joined.
      settings.clock = [this] { return now; };
      services.push_back(
          std::make_unique<backend::Service>(*stores.back(), backend::GameFunctions(), std::move(settings)));
    }
    // Sized before the threads start: each writes its own element, and the vector never has to
    // grow under them.
    std::vector<Json> results(calls.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      // The index is captured by value because the loop goes on changing it. The rest is captured
      // by reference, which holds because the threads are joined before these locals go away.
      threads.emplace_back([&, i] {
        const Json body{{"FunctionName", calls[i].first}, {"FunctionParameter", calls[i].second}};
        const auto response = services[i]->Handle({"ExecuteCloudScript", body.dump(), ticket});
        // A refused call becomes a text instead of an object, so the caller can tell it apart with
        // is_object.
        results[i] = response.Ok() ? response.data["FunctionResult"] : Json("error: " + response.errorMessage);
      });
    }
    for (std::thread& thread : threads) thread.join();
    return results;
  }
};

TEST_P(OfferFunctionTests, TheWallListsTheCatalogueWithThePlayersState) {
  const Json offers = Result("GetOfferWalls")["offers"];
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_EQ(offers[0]["config"], (Json{{"title", "Tower"},
                                       {"id", "tower"},
                                       {"titleId", "tower-game"},
                                       {"hoursLimit", 2},
                                       {"reward", 150},
                                       {"iconUrl", "https://cdn.example.com/tower.png"},
                                       {"storeUrl", "https://store.example.com/tower"},
                                       {"desc", "Reach 10"}}));
  // An offer the player has never touched is still listed, with a start of 0 and its flags false.
  EXPECT_EQ(offers[1]["data"], (Json{{"id", "puzzle"},
                                     {"titleId", "puzzle-game"},
                                     {"completed", false},
                                     {"claimed", false},
                                     {"startTimestamp", 0},
                                     {"deleted", false}}));

  // A missing catalogue gives an empty wall, unlike one that is present but does not read, which
  // fails the function.
  backend::InTransaction(store->Pool(), [&](backend::Connection& db) { db.Execute("DELETE FROM title_data"); });
  EXPECT_EQ(Result("GetOfferWalls"), (Json{{"offers", Json::array()}}));
}

TEST_P(OfferFunctionTests, AnAcceptedOfferIsPaidOnceAfterItsProviderConfirmedIt) {
  const Json accepted = Result("AcceptOffer", Key("tower", "tower-game"));
  EXPECT_EQ(accepted["code"], 200);
  // The clock counts milliseconds and the offer's start is in seconds.
  EXPECT_EQ(accepted["offer"]["startTimestamp"], now / 1000);
  // A minute later a restarted offer would show a start 60 seconds higher, so the comparison below
  // can tell the difference.
  now += 60'000;
  EXPECT_EQ(Result("AcceptOffer", Key("tower", "tower-game"))["offer"]["startTimestamp"],
            accepted["offer"]["startTimestamp"])
      << "accepting again keeps the first start";

  // The refusal also carries the wallet, which shows that nothing was paid.
  const Json early = Result("ClaimOfferReward", Key("tower", "tower-game"));
  EXPECT_EQ(early["code"], 400) << "not confirmed yet";
  EXPECT_EQ(early["wallet"]["quibCredits"], 0);

  EXPECT_EQ(Confirm("tower"), 200);
  EXPECT_EQ(Confirm("tower"), 200) << "a provider that sends again is answered alike";
  EXPECT_EQ(Data("tower")["completed"], true);

  const Json claim = Result("ClaimOfferReward", Key("tower", "tower-game"));
  EXPECT_EQ(claim["code"], 200);
  EXPECT_EQ(claim["wallet"]["quibCredits"], 150);
  EXPECT_EQ(claim["offer"]["claimed"], true);
  // The two functions treat a paid offer differently: a second claim is refused with 409, while
  // the action answers 200 and the reward. The single ledger row below proves that the second
  // answer pays nothing.
  EXPECT_EQ(Result("ClaimOfferReward", Key("tower", "tower-game"))["code"], 409);
  EXPECT_EQ(Result("CompleteOfferWallAction", Json{{"offerId", "tower"}}),
            (Json{{"code", 200}, {"error", ""}, {"reward", 150}}))
      << "a done action answers its reward again";
  EXPECT_EQ(Ledger(), (std::vector<std::int64_t>{150}));
  EXPECT_EQ(Balance(), 150);
}

TEST_P(OfferFunctionTests, ACompletedActionIsPaidOnceWithTheRewardItWasPaid) {
  const Json before = Result("CompleteOfferWallAction", Json{{"offerId", "puzzle"}});
  EXPECT_EQ(before["code"], 409) << "the provider has not confirmed it";
  EXPECT_EQ(before["reward"], 0);

  ASSERT_EQ(Confirm("puzzle"), 200);
  EXPECT_EQ(Result("CompleteOfferWallAction", Json{{"offerId", "puzzle"}}),
            (Json{{"code", 200}, {"error", ""}, {"reward", 40}}));
  Json catalogue = TestCatalogue();
  // Raises the puzzle's reward from 40 to 99 after it was paid. The repeated action must still
  // name 40, so the answer has to come from what was recorded at payment and not from the current
  // catalogue.
  catalogue["offers"][1]["reward"] = 99;
  SetCatalogue(catalogue);
  EXPECT_EQ(Result("CompleteOfferWallAction", Json{{"offerId", "puzzle"}})["reward"], 40);
  EXPECT_EQ(Result("ClaimOfferReward", Key("puzzle", "puzzle-game"))["code"], 409);
  EXPECT_EQ(Ledger(), (std::vector<std::int64_t>{40}));
}

TEST_P(OfferFunctionTests, RefusalsChangeNothingAndPayNothing) {
  struct Case {
    const char* function;
    Json parameter;
    int code;
  };
  // Covers ids that don't exist and a real offer id paired with the wrong title id, which get the
  // same 404.
  const Case cases[] = {
      {"AcceptOffer", Key("missing", "tower-game"), 404},
      {"AcceptOffer", Key("tower", "puzzle-game"), 404},
      {"DeleteOffer", Key("missing", "x"), 404},
      {"ClaimOfferReward", Key("tower", "other"), 404},
      {"CompleteOfferWallAction", Json{{"offerId", "missing"}}, 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " " + c.parameter.dump());
    EXPECT_EQ(Result(c.function, c.parameter)["code"], c.code);
  }
  EXPECT_EQ(Run("AcceptOffer", Json{{"offerId", "tower"}})["Error"]["Error"], "JavascriptException")
      << "a request without its titleId does not read";

  // An offer can be removed without having been accepted. The removal then blocks acceptance, and
  // the start stays 0.
  EXPECT_EQ(Result("DeleteOffer", Key("tower", "tower-game"))["offer"]["deleted"], true);
  EXPECT_EQ(Result("AcceptOffer", Key("tower", "tower-game"))["code"], 409) << "a removed offer";
  EXPECT_EQ(Data("tower")["startTimestamp"], 0);
  EXPECT_EQ(Confirm("missing"), 404);
  EXPECT_EQ(backend::ConfirmOfferCompletion(*store, "no-such-player", "tower", now).status, 404);
  ASSERT_EQ(Confirm("puzzle"), 200);
  EXPECT_EQ(Result("AcceptOffer", Key("puzzle", "puzzle-game"))["code"], 409) << "a done offer";
  // The puzzle was confirmed above, yet the ledger is empty: confirming alone moves no money.
  EXPECT_TRUE(Ledger().empty());
}

TEST_P(OfferFunctionTests, AConfirmationAfterTheTimeLimitDoesNotCount) {
  ASSERT_EQ(Result("AcceptOffer", Key("tower", "tower-game"))["code"], 200);
  // 2 hours * 3600 * 1000 = 7,200,000 ms. A confirmation at exactly the limit is already late.
  now += 7'200'000;  // the two hours
  EXPECT_EQ(Confirm("tower"), 409);
  EXPECT_EQ(Data("tower")["completed"], false);

  ASSERT_EQ(Result("AcceptOffer", Key("puzzle", "puzzle-game"))["code"], 200);
  // The LL matters: 30 days are 2,592,000,000 ms, more than a 32-bit int holds. Confirm goes
  // straight to the store, so the age of the player's session plays no part.
  now += 1000LL * 3600 * 24 * 30;
  EXPECT_EQ(Confirm("puzzle"), 200) << "an offer without a limit never runs out";
}

TEST_P(OfferFunctionTests, ACatalogueThatDoesNotReadFailsEveryFunction) {
  Json catalogue = TestCatalogue();
  // Only the tower's link is broken, but the puzzle can't be claimed either, because the catalogue
  // is accepted or refused as a whole.
  catalogue["offers"][0]["storeUrl"] = "http://store.example.com/tower";
  SetCatalogue(catalogue);
  EXPECT_EQ(Run("GetOfferWalls", Json())["Error"]["Error"], "JavascriptException");
  EXPECT_EQ(Run("ClaimOfferReward", Key("puzzle", "puzzle-game"))["Error"]["Error"], "JavascriptException");
  EXPECT_EQ(Confirm("puzzle"), 503) << "the provider is asked to send again later";
}

TEST_P(OfferFunctionTests, ConcurrentClaimsAndCompletionsPayOnce) {
  // The tower was not accepted here, so its two-hour limit is not running and the confirmation
  // counts.
  ASSERT_EQ(Confirm("tower"), 200);
  std::vector<std::pair<std::string, Json>> calls;
  // Three claims and three actions make six calls, each with its own service and store, so only
  // the database can keep them from paying twice.
  for (int i = 0; i < 3; ++i) {
    calls.emplace_back("ClaimOfferReward", Key("tower", "tower-game"));
    calls.emplace_back("CompleteOfferWallAction", Json{{"offerId", "tower"}});
  }
  int paidClaims = 0;
  for (const Json& answer : AtOnce(calls)) {
    ASSERT_TRUE(answer.is_object()) << answer;
    // Claims answer with a wallet and actions with a reward, which is how the two kinds are told
    // apart.
    if (answer.contains("wallet")) {
      paidClaims += answer["code"] == 200 ? 1 : 0;
    } else {
      EXPECT_EQ(answer["reward"], 150) << "every completion names the one reward";
    }
  }
  // Zero is right as well: if an action pays first, the claims find the offer already paid. The
  // ledger below is what demands exactly one payment.
  EXPECT_LE(paidClaims, 1);
  EXPECT_EQ(Ledger(), (std::vector<std::int64_t>{150}));
  EXPECT_EQ(Balance(), 150);
}

TEST_P(OfferFunctionTests, OnlySignedPostbacksConfirmOffers) {
  backend::HttpServerSettings settings;
  settings.offerPostback = std::make_shared<const backend::OfferPostback>(*store, kSecret, [this] { return now; });
  backend::HttpServer server(*service, settings);
  server.Start();
  httplib::Client client("127.0.0.1", server.Port());
  auto post = [&](const std::string& body, const std::string& signature) {
    const auto result =
        client.Post("/OfferWall/Postback", {{"X-Postback-Signature", signature}}, body, "application/json");
    // -1 stands for no HTTP answer at all and can't match an expected status.
    return result ? result->status : -1;
  };

  // Turned to text once, since the signature covers the exact bytes: one made for the same JSON
  // with a space added is refused.
  const std::string body = Json{{"playerId", player}, {"offerId", "tower"}}.dump();
  struct Case {
    const char* why;
    std::string body;
    std::string signature;
    int status;
  };
  // A wrong signature gives 401 whatever the body holds, while a bad body gives 400 once its
  // signature is right.
  const Case refused[] = {
      {"no signature", body, "", 401},
      {"signed with another secret", body, backend::PostbackSignature(body, "guess"), 401},
      {"another body's signature", body, backend::PostbackSignature(body + " ", kSecret), 401},
      {"a cut signature", body, backend::PostbackSignature(body, kSecret).substr(2), 401},
      {"a signed body without an offer", "{\"playerId\":\"p\"}",
       backend::PostbackSignature("{\"playerId\":\"p\"}", kSecret), 400},
      {"a signed body that is no JSON", "[1", backend::PostbackSignature("[1", kSecret), 400},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(post(c.body, c.signature), c.status);
  }
  EXPECT_EQ(Data("tower")["completed"], false);

  std::string upper = backend::PostbackSignature(body, kSecret);
  // Signatures are accepted in upper case too. The cast to unsigned char is needed because toupper
  // is undefined for negative values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(post(body, upper), 200);
  EXPECT_EQ(Data("tower")["completed"], true);
  EXPECT_THROW(backend::OfferPostback(*store, "", [] { return 0; }), std::invalid_argument);
}

TEST(OfferCatalogue, CataloguesAreCheckedWhole) {
  struct Case {
    const char* why;
    const char* change;  // a JSON merge patch on the test catalogue's first offer
    const char* error;   // part of the refusal; empty when accepted
  };
  // In a merge patch null removes the member, so a null titleId tests a missing one. The error
  // names the offer where the check fails: renaming the first offer to "puzzle" is reported at
  // offers[1], where the id appears for the second time. The reward of 3000000000 is beyond
  // 2147483647, the top of a signed 32-bit number.
  const Case cases[] = {
      {"the test catalogue", "{}", ""},
      {"no addresses", R"({"iconUrl": "", "storeUrl": null})", ""},
      {"a plain-http store link", R"({"storeUrl": "http://store.example.com/a"})", "offers[0].storeUrl"},
      {"a script for an icon", R"({"iconUrl": "javascript:alert"})", "offers[0].iconUrl"},
      {"an https address without a host", R"({"iconUrl": "https:///a.png"})", "iconUrl"},
      {"an address with a space", R"({"storeUrl": "https://store.example.com/a b"})", "storeUrl"},
      {"no id", R"({"id": ""})", "offers[0].id must not be empty"},
      {"no title id", R"({"titleId": null})", "titleId"},
      {"the second offer's id", R"({"id": "puzzle"})", "offers[1].id is used twice"},
      {"a negative reward", R"({"reward": -1})", "reward"},
      {"a reward past the client's range", R"({"reward": 3000000000})", "reward"},
      {"a text where a number goes", R"({"hoursLimit": "2"})", "hoursLimit must be a whole number"},
      {"an offer that is no object", R"(null)", "offers[0] must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Json catalogue = TestCatalogue();
    catalogue["offers"][0].merge_patch(Json::parse(c.change));
    if (Json::parse(c.change).is_null()) catalogue["offers"][0] = nullptr;
    if (std::string(c.error).empty()) {
      EXPECT_NO_THROW(backend::OfferCatalogue::FromTitleData(catalogue.dump()));
      continue;
    }
    // Caught by hand because the message is checked too. An exception of another type leaves the
    // block and fails the test.
    try {
      backend::OfferCatalogue::FromTitleData(catalogue.dump());
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
  }
  // Text that is not JSON must give the same exception type as a wrong shape, so callers need to
  // catch only one.
  EXPECT_THROW(backend::OfferCatalogue::FromTitleData("{"), std::invalid_argument);
  EXPECT_THROW(backend::OfferCatalogue::FromTitleData(R"({"offers": {}})"), std::invalid_argument);
}

TEST(OfferCatalogue, TheShippedCatalogueReads) {
  // The build has to define LEAPRUN_SOURCE_DIR as a string. If the file can't be opened, the parse
  // of the empty stream throws and the test fails.
  std::ifstream in(std::string(LEAPRUN_SOURCE_DIR) + "/backend/seed/Seed.json");
  const Json seed = Json::parse(in);
  // The seed holds the catalogue as nested JSON, while the parser takes text, hence the dump.
  const backend::OfferCatalogue catalogue =
      backend::OfferCatalogue::FromTitleData(seed["titleData"]["OfferWallConfig"].dump());
  EXPECT_FALSE(catalogue.offers.empty());
  for (const backend::CatalogueOffer& offer : catalogue.offers) EXPECT_GT(offer.reward, 0) << offer.id;
}

// Runs the fixture's tests once per engine. The OfferCatalogue tests use no store and run once.
INSTANTIATE_TEST_SUITE_P(Engines, OfferFunctionTests, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

}  // namespace
}  // namespace backend_testing
