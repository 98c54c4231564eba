#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "backend/embedded/EmbeddedServer.h"
#include "core/dispatcher/Dispatcher.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "packages/backend_client/BackendClient.h"
#include "packages/backend_client/HttpTransport.h"
#include "services/cloudscript/PlayfabCloudScriptManager.h"
#include "support/EngineFixture.h"

namespace app_testing {

/// The game's client on the road to the embedded server: a throwaway folder, the server on a SQLite file in it, and
/// the client speaking HTTP to it on loopback. `Base` is the test's own kind of fixture.
template <class Base = testing::Test>
class RoadFixture : public Base {
 protected:
  /// Makes the folder "/tmp/leaprun-<name>-XXXXXX"; fails the test when it cannot.
  void MakeFolder(const std::string& name) {
    std::string pattern = "/tmp/leaprun-" + name + "-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }

  /// Starts the server with `options` on the folder's "backend.db" and connects the client to it.
  void StartServer(backend::EmbeddedServerOptions options) {
    options.databaseFile = folder + "/backend.db";
    server = backend::EmbeddedServer::Start(std::move(options));
    client = std::make_unique<packages::backend_client::BackendClient>(
        WrapTransport(std::make_unique<packages::backend_client::HttpTransport>(
            packages::backend_client::HttpTransportSettings{server->BaseUrl()})));
  }

  /// The transport the client speaks through: the HTTP one, or a test's own wrapped around it.
  virtual std::unique_ptr<packages::backend_client::Transport> WrapTransport(
      std::unique_ptr<packages::backend_client::Transport> http) {
    return http;
  }

  /// Stops the client and the server, then removes the folder; a test's own parts on the road go first.
  void TearDown() override {
    client.reset();
    server.reset();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    Base::TearDown();
  }

  /// Runs the client's frame updates until `done` holds (at most ten seconds).
  template <class Done>
  void UpdateUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      client->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(done());
  }

  std::string folder;
  std::unique_ptr<backend::EmbeddedServer> server;
  std::unique_ptr<packages::backend_client::BackendClient> client;
};

/// The road with the game's modules at its end: a fresh dispatcher, the player prefs in the folder, an engine, and
/// the server-function module over the client.
class GameRoadFixture : public RoadFixture<testing_support::EngineFixture> {
 protected:
  /// Resets the dispatcher, makes the folder "/tmp/leaprun-<name>-XXXXXX" and opens the player prefs in it.
  void OpenRoad(const std::string& name) {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    Corvane::Core::Dispatcher::Process();
    MakeFolder(name);
    if (HasFatalFailure()) return;
    prefs = std::make_unique<engine::KeyValueStore>(folder + "/prefs.sqlite");
    engine::PlayerPrefs::SetCurrent(prefs.get());
  }

  /// Starts the server with `options` and puts the server-function module on the client.
  void StartGameServer(backend::EmbeddedServerOptions options) {
    StartServer(std::move(options));
    functions = std::make_unique<Corvane::Playfab::PlayfabCloudScriptManager>(*client);
  }

  void TearDown() override {
    functions.reset();
    client.reset();
    server.reset();
    engine::PlayerPrefs::ResetForTests();
    prefs.reset();
    Corvane::Core::Dispatcher::ResetForTests();
    RoadFixture::TearDown();
  }

  std::unique_ptr<engine::KeyValueStore> prefs;
  std::unique_ptr<Corvane::Playfab::PlayfabCloudScriptManager> functions;
};

}  // namespace app_testing
