#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "backend/embedded/EmbeddedServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "packages/ad_network/SimulatedAdNetwork.h"
#include "packages/backend_client/BackendClient.h"

/// What the rewards SDK's modules run over in the game, installed while it lives: the backend client (updated every
/// frame by a persistent object of its own) speaking HTTP to the given backend, or to an embedded server on loopback
/// when no address is given, and the simulated ad network. Start it before `ZentavoSDK::Zentavo::Init` (the loading
/// panel calls it) and keep it until the SDK's application is unloaded. Main thread only.
class RewardsServices {
 public:
  struct Options {
    /// The backend's address ("http://host:port"); empty starts the embedded server.
    std::string backendUrl;
    /// The embedded server's SQLite file; created with its tables when missing.
    std::filesystem::path databaseFile;
    /// A seed file the embedded server applies at start; none when empty.
    std::filesystem::path seedFile;
  };

  /// Starts the embedded server when asked and installs the client and the ad network. Throws what the server's
  /// start throws.
  static std::unique_ptr<RewardsServices> Start(Options options);
  ~RewardsServices();
  RewardsServices(const RewardsServices&) = delete;
  RewardsServices& operator=(const RewardsServices&) = delete;

  packages::backend_client::BackendClient& Client() { return *client; }
  packages::ad_network::SimulatedAdNetwork& AdNetwork() { return adNetwork; }
  /// The embedded server, or null with a backend address.
  backend::EmbeddedServer* Server() { return server.get(); }

 private:
  RewardsServices() = default;

  std::unique_ptr<backend::EmbeddedServer> server;
  std::unique_ptr<packages::backend_client::BackendClient> client;
  packages::ad_network::SimulatedAdNetwork adNetwork;
  engine::ObjectRef<engine::GameObject> pump;
};
