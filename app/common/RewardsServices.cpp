/*
 * Brings up the services in dependency order and takes them down again. The address comes first,
 * given or read from a freshly started embedded server, then the client that uses it, then the
 * current client and ad network, and last a persistent object that calls the client's Update each
 * frame. The destructor undoes the installation, after which the members go in reverse order, the
 * client before the server.
 */
#include "app/common/RewardsServices.h"

#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "packages/backend_client/HttpTransport.h"

namespace {
/// Delivers the backend client's results on the main thread, once a frame.
class BackendClientPump : public engine::Behaviour {
  ENGINE_TYPE(BackendClientPump)

 public:
  packages::backend_client::BackendClient* client = nullptr;

  void Update() override {
    if (client != nullptr) client->Update();
  }
};
}  // namespace

std::unique_ptr<RewardsServices> RewardsServices::Start(Options options) {
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<RewardsServices> services(new RewardsServices());
  std::string url = options.backendUrl;
  if (url.empty()) {
    backend::EmbeddedServerOptions serverOptions;
    serverOptions.databaseFile = options.databaseFile;
    serverOptions.seedFile = options.seedFile;
    services->server = backend::EmbeddedServer::Start(std::move(serverOptions));
    url = services->server->BaseUrl();
  }
  services->client = std::make_unique<packages::backend_client::BackendClient>(
      std::make_unique<packages::backend_client::HttpTransport>(packages::backend_client::HttpTransportSettings{url}));
  packages::backend_client::BackendClient::SetCurrent(services->client.get());
  packages::ad_network::AdNetwork::SetCurrent(&services->adNetwork);

  engine::GameObject* pump = engine::GameObject::Create("BackendClientPump");
  engine::Object::DontDestroyOnLoad(pump);
  pump->AddComponent<BackendClientPump>()->client = services->client.get();
  services->pump = pump;
  return services;
}

RewardsServices::~RewardsServices() {
  if (engine::GameObject* object = pump.Get()) {
    // Cleared before the object is destroyed, so an Update that still comes finds null instead of
    // a client about to be freed.
    if (auto* updater = object->GetComponent<BackendClientPump>()) updater->client = nullptr;
    engine::Object::Destroy(object);
  }
  // Only this object's own client is uninstalled; one that was made current later stays.
  if (packages::backend_client::BackendClient::Current() == client.get())
    packages::backend_client::BackendClient::SetCurrent(nullptr);
  if (packages::ad_network::AdNetwork::Current() == &adNetwork) packages::ad_network::AdNetwork::SetCurrent(nullptr);
}
