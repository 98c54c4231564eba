/*
 * Starts a real `HttpServer` on loopback for each route test and asks it for a game's promotion
 * record, with the key in the `Api-Key` header. The catalogue comes from inline JSON and reaches
 * the server through its settings. A last test leaves the server out and checks which catalogues
 * can be built at all.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "BackendFixture.h"
#include "backend/http/HttpServer.h"
#include "backend/promotion/PromotionCatalog.h"

namespace backend_testing {
namespace {

using engine::Json;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

// The cross-promotion route on loopback: the key is checked, the record is served in the reply the game reads.
class PromotionRouteTests : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    backend::HttpServerSettings settings;
    settings
        .promotionCatalog = std::make_shared<backend::PromotionCatalog>(backend::PromotionCatalog::FromJson(Json::parse(
        R"({"com.example.app":{"ID":7,"Title":"Example","Adverts":[{"ID":8,"Title":"Other","VideoHash":"ab"}]}})")));
    settings.promotionApiKey = kKey;
    server = std::make_unique<backend::HttpServer>(*service, settings);
    server->Start();
    // The port is asked for after `Start`, so that the client is pointed at the one the server
    // really listens on.
    client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
  }
  void TearDown() override {
    // The server was built on the fixture's service, so it has to stop before the fixture takes
    // that down.
    server->Stop();
    BackendFixture::TearDown();
  }

  // An empty key sends no header at all. No answer gives status 0, and a body that is not JSON
  // gives a discarded value instead of an exception, so both show up as failed expectations.
  std::pair<int, Json> Get(const std::string& path, const std::string& key) {
    httplib::Headers headers;
    if (!key.empty()) headers.emplace("Api-Key", key);
    const httplib::Result result = client->Get(path.c_str(), headers);
    if (!result) return {0, Json()};
    return {result->status, Json::parse(result->body, nullptr, false)};
  }

  std::unique_ptr<backend::HttpServer> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_P(PromotionRouteTests, AKnownGameIsServedWithItsAdverts) {
  const auto [status, reply] = Get("/api/v1/games/com.example.app", kKey);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(reply["Success"], true);
  EXPECT_EQ(reply["Errors"], Json::array());
  EXPECT_EQ(reply["Game"]["Title"], "Example");
  EXPECT_EQ(reply["Game"]["Adverts"][0]["Title"], "Other");
}

TEST_P(PromotionRouteTests, AWrongKeyOrAnUnknownGameGetsAnErrorRecord) {
  struct Case {
    const char* path;
    std::string key;
    int status;
    const char* message;
  };
  // The right length with only the last character wrong. Together with the key that is one
  // character too long, it shows that a matching beginning is not enough.
  const std::string almost = std::string(kKey).substr(0, 31) + "0";
  for (const Case& c :
       {Case{"/api/v1/games/com.example.app", "", 401, "The API key is missing or not valid"},
        Case{"/api/v1/games/com.example.app", almost, 401, "The API key is missing or not valid"},
        Case{"/api/v1/games/com.example.app", std::string(kKey) + "0", 401, "The API key is missing or not valid"},
        Case{"/api/v1/games/com.example.other", kKey, 404, "No game with this package id"}}) {
    const auto [status, reply] = Get(c.path, c.key);
    EXPECT_EQ(status, c.status) << c.path << " " << c.key;
    EXPECT_EQ(reply["Success"], false);
    EXPECT_EQ(reply["Errors"][0]["Messages"][0], c.message);
  }
}

// The store engine does not matter here: SQLite only.
INSTANTIATE_TEST_SUITE_P(Engines, PromotionRouteTests, testing::Values(Engine::Sqlite), EngineName);

// A wrong shape, at the top or in a single record, is an `invalid_argument`, while a file that
// cannot be loaded is a `runtime_error`. An empty object is a valid catalogue of 0 games.
TEST(PromotionCatalogTests, ACatalogMustMapPackageIdsToRecords) {
  EXPECT_THROW(backend::PromotionCatalog::FromJson(Json::parse("[]")), std::invalid_argument);
  EXPECT_THROW(backend::PromotionCatalog::FromJson(Json::parse(R"({"com.example.app":3})")), std::invalid_argument);
  EXPECT_THROW(backend::PromotionCatalog::Load("/nonexistent/catalog.json"), std::runtime_error);
  EXPECT_EQ(backend::PromotionCatalog::FromJson(Json::parse("{}")).Size(), 0u);
}

}  // namespace
}  // namespace backend_testing
