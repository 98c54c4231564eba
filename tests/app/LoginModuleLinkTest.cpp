/*
 * Takes a login module from a manifest-style link to a finished login without any network. The
 * fixture resets the dispatcher, registers the game's types and sets the asset root, which lets
 * the resolver turn names into a configured module. One test installs a client whose transport is
 * a lambda that records requests and answers with success, and pumps it by hand; the other
 * installs no client and expects no module. The installed client, the registry and the dispatcher
 * are process-wide, so the fixture's destructor clears them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/common/GameTypes.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/manifest/ModuleLinkResolver.h"
#include "core/modules/ModuleLink.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/json/Json.h"
#include "packages/backend_client/BackendClient.h"
#include "packages/backend_client/FunctionTransport.h"
#include "services/login/PlayfabAuthManager.h"
#include "support/EngineFixture.h"

namespace {

using namespace packages::backend_client;

// A module manifest names the login module by its class and the shipped configuration; the module then runs over the
// client the program installed.
class LoginModuleLinkTest : public testing_support::EngineFixture {
 protected:
  LoginModuleLinkTest() {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    Corvane::Core::Dispatcher::Process();
    leaprun_app::RegisterGameTypes(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    link.implementationType = "PlayfabAuthManager";
    link.interfaceType = "ICloudAuthentication";
    link.configLink = Corvane::Core::ModuleConfigLink("Configs/PlayfabConfig");
  }
  ~LoginModuleLinkTest() override {
    // The installed client is a local of the test body and only borrowed here, so the pointer must
    // not carry over to the next test.
    BackendClient::SetCurrent(nullptr);
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
    Corvane::Core::Dispatcher::ResetForTests();
  }

  engine::TypeRegistry registry;
  Corvane::Core::ModuleLink link;
};

TEST_F(LoginModuleLinkTest, TheShippedLinkMakesTheModuleOverTheInstalledClient) {
  // Declared before the client because the transport's lambda writes to it by reference.
  std::vector<engine::Json> logins;
  BackendClient client(std::make_unique<FunctionTransport>([&](const TransportRequest& request) {
    logins.push_back(engine::Json::parse(request.body));
    engine::Json data{{"PlayFabId", "P-1"},
                      {"SessionTicket", "t"},
                      {"InfoResultPayload", {{"PlayerProfile", {{"PlayerId", "P-1"}}}}}};
    // The first 200 is the HTTP status; the body repeats it as the backend's own code around the
    // data.
    return std::pair<int, std::string>(200, engine::Json{{"code", 200}, {"status", "OK"}, {"data", data}}.dump());
  }));
  BackendClient::SetCurrent(&client);

  std::shared_ptr<Corvane::Core::IModule> module = Corvane::Core::ModuleLinkResolver::CreateModule(link);
  auto* auth = dynamic_cast<Corvane::Playfab::PlayfabAuthManager*>(module.get());
  ASSERT_NE(auth, nullptr);
  EXPECT_EQ(Corvane::Core::Module::GetDependenciesForType(typeid(Corvane::Playfab::PlayfabAuthManager)).size(), 2u)
      << "the network and the privacy-consent modules";
  auto init = auth->Init();
  // Init leaves its promise to be settled by the client, and this single pump has to deliver the
  // answer, since no engine frame runs here.
  client.Update();
  EXPECT_EQ(init->CurrentState(), Corvane::Core::PromiseState::Resolved);
  ASSERT_EQ(logins.size(), 1u);
  // The test never sets a title id, so this value can only have come from the configuration the
  // link names.
  EXPECT_EQ(logins[0]["TitleId"], "leaprun");
  EXPECT_EQ(auth->TitleId(), "leaprun");
  EXPECT_TRUE(auth->Connected().Value());
}

TEST_F(LoginModuleLinkTest, WithoutAnInstalledClientTheModuleIsNotMade) {
  // A module that cannot be built is reported as a null pointer and a log entry, and the test
  // checks both.
  EXPECT_EQ(Corvane::Core::ModuleLinkResolver::CreateModule(link), nullptr);
  EXPECT_TRUE(Logs().Contains("No backend client is installed for the login module"));
}

}  // namespace
