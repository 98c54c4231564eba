/*
 * Builds a whole backend for one test and calls its service in process, without HTTP. SetUp
 * obtains a database address for the chosen engine, opens and migrates a store there, and puts the
 * service on that store. The address is kept so that OpenAgain can reach the same data and
 * TearDown can drop the right database. Teardown runs in reverse: the service goes before the
 * store it refers to, and the store before its database.
 */
#include "BackendFixture.h"

#include <unistd.h>

#include <filesystem>

#include "PostgresCluster.h"
#include "backend/service/FunctionRegistry.h"
#include "backend/store/Database.h"

namespace backend_testing {

// GoogleTest puts this into the test's name, so it must differ per engine and contain no spaces or
// punctuation.
std::string EngineName(const testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

void BackendFixture::SetUp() {
  if (GetParam() == Engine::Postgres) {
    PostgresCluster* cluster = PostgresCluster::Shared();
    // Skipping leaves only this function, with no store or service made; a derived SetUp must
    // check IsSkipped() before using them.
    if (cluster == nullptr) GTEST_SKIP() << "no PostgreSQL cluster: " << PostgresCluster::SkipReason();
    url_ = cluster->CreateDatabase();
    ASSERT_FALSE(url_.empty()) << "the cluster refused a new database";
  } else {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/leaprun-backend-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    url_ = "sqlite:" + folder_ + "/backend.db";
  }
  store = std::make_unique<backend::Store>(backend::OpenDatabase(url_));
  store->Migrate();

  backend::FunctionRegistry functions;
  functions.Add("Echo", [](backend::FunctionContext&, const engine::Json& parameter) { return parameter; });
  // The return type is spelled out because a body that only throws would be deduced as void.
  functions.Add("Throw", [](backend::FunctionContext&, const engine::Json&) -> engine::Json {
    throw backend::FunctionError("the dice fell off the table");
  });
  functions.Add("Nothing", [](backend::FunctionContext&, const engine::Json&) { return engine::Json(); });
  functions.Add("WhoAmI", [](backend::FunctionContext& context, const engine::Json&) {
    return engine::Json{{"playerId", context.playerId}};
  });
  backend::ServiceSettings settings;
  // Reads the member at each call, so a test moves the service's time by assigning `now`.
  settings.clock = [this] { return now; };
  service = std::make_unique<backend::Service>(*store, std::move(functions), std::move(settings));
}

void BackendFixture::TearDown() {
  service.reset();
  store.reset();
  if (GetParam() == Engine::Postgres) {
    // TearDown also runs after a skipped or failed SetUp, when there may be no cluster or no
    // address.
    if (PostgresCluster* cluster = PostgresCluster::Shared(); cluster && !url_.empty()) cluster->DropDatabase(url_);
  } else if (!folder_.empty()) {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
}

backend::ServiceResponse BackendFixture::Call(const std::string& operation, const engine::Json& body,
                                              const std::string& ticket) {
  return service->Handle(backend::ServiceRequest{operation, body.dump(), ticket});
}

std::string BackendFixture::Login(const std::string& customId) {
  const backend::ServiceResponse response =
      Call("LoginWithCustomID", {{"CustomId", customId}, {"CreateAccount", true}});
  // An expectation, since a fatal assertion cannot return from a function with a result.
  EXPECT_TRUE(response.Ok()) << response.errorMessage;
  return response.data.value("SessionTicket", "");
}

std::string BackendFixture::PlayerIdOf(const std::string& customId) {
  const backend::ServiceResponse response =
      Call("LoginWithCustomID", {{"CustomId", customId}, {"CreateAccount", true}});
  return response.data.value("PlayFabId", "");
}

std::unique_ptr<backend::Store> BackendFixture::OpenAgain() const {
  // Does not migrate; it relies on SetUp having done so.
  return std::make_unique<backend::Store>(backend::OpenDatabase(url_));
}

}  // namespace backend_testing
