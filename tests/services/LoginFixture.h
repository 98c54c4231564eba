#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "core/serialization/JsonSerializator.h"
#include "core/timer/CoroutineTimer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "packages/backend_client/BackendClient.h"
#include "packages/backend_client/Transport.h"
#include "services/login/PlayfabAuthManager.h"

namespace services_tests {

/// A backend that holds every call until the test answers it: with a login's success or a service error, or with no
/// connection at all. Calls the test leaves alone stay silent (the client times them out after 10 s).
class HeldBackend : public packages::backend_client::Transport {
 public:
  struct Call {
    packages::backend_client::TransportRequest request;
    Completion done;
  };

  void Send(packages::backend_client::TransportRequest request, Completion done) override {
    std::lock_guard guard(mutex);
    calls.push_back({std::move(request), std::move(done)});
  }

  std::size_t Count() const {
    std::lock_guard guard(mutex);
    return calls.size();
  }
  /// The body of the `index`-th call.
  engine::Json Body(std::size_t index) const {
    std::lock_guard guard(mutex);
    return engine::Json::parse(calls.at(index).request.body);
  }
  std::string Operation(std::size_t index) const {
    std::lock_guard guard(mutex);
    return calls.at(index).request.operation;
  }

  void Answer(std::size_t index, int status, const engine::Json& envelope) {
    Take(index)({true, status, envelope.dump(), {}});
  }
  void Succeed(std::size_t index, engine::Json data) {
    Answer(index, 200, engine::Json{{"code", 200}, {"status", "OK"}, {"data", std::move(data)}});
  }
  void Fail(std::size_t index, int status, int errorCode, const std::string& errorName) {
    Answer(index, status,
           engine::Json{{"code", status},
                        {"status", "Error"},
                        {"error", errorName},
                        {"errorCode", errorCode},
                        {"errorMessage", "refused"}});
  }
  void Refuse(std::size_t index) { Take(index)({false, 0, {}, "Connection refused"}); }

  /// What the backend answers a login: the player "P-7", named "Ann", with the custom id sent.
  static engine::Json LoginAnswer(const std::string& customId, bool newlyCreated = false) {
    return {{"PlayFabId", "P-7"},
            {"SessionTicket", "secret-ticket-0123"},
            {"NewlyCreated", newlyCreated},
            {"InfoResultPayload",
             {{"PlayerProfile", {{"PlayerId", "P-7"}, {"DisplayName", "Ann"}}},
              {"AccountInfo", {{"PlayFabId", "P-7"}, {"CustomIdInfo", {{"CustomId", customId}}}}}}}};
  }

 private:
  Completion Take(std::size_t index) {
    std::lock_guard guard(mutex);
    Completion done = std::move(calls.at(index).done);
    calls.at(index).done = nullptr;
    return done;
  }

  mutable std::mutex mutex;
  std::vector<Call> calls;
};

/// The login module on the headless engine's tick clock: the framework's timer, the local cache in the test's
/// key-value store, and a client whose calls the test answers. Each frame steps the engine, then delivers the
/// client's results, as the game's frame does.
class LoginFixture : public LocalCacheFixture {
 protected:
  using Result = Corvane::Core::CloudActionResult;

  LoginFixture() {
    timer = engine::GameObject::Create("CoroutineTimer")->AddComponent<Corvane::Core::CoroutineTimer>();
    config = std::make_shared<Corvane::Playfab::PlayfabConfig>();
    config->titleId = "leaprun";
    config->enableDebugLog = true;
    MakeClient();
  }
  ~LoginFixture() override { auth.reset(); }

  /// A new client over a new held backend, as after a restart of the app.
  void MakeClient() {
    auth.reset();
    auto transport = std::make_unique<HeldBackend>();
    backend = transport.get();
    client = std::make_unique<packages::backend_client::BackendClient>(
        std::move(transport), packages::backend_client::BackendClientSettings{
                                  .timeoutSeconds = 10, .clock = [] { return engine::Time::RealtimeSinceStartup(); }});
  }

  /// The module as the app starts it; its init promise.
  Corvane::Core::Ref<Corvane::Core::IPromise<>> Start() {
    auth = std::make_unique<Corvane::Playfab::PlayfabAuthManager>(
        *client, config,
        Corvane::Playfab::PlayfabAuthServices{
            .timer = timer, .serializator = &cache, .network = network, .privacy = privacy});
    auth->Connected().OnValueChanged().Subscribe([this](const bool& value) { connectedChanges.push_back(value); });
    return auth->Init();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      Step();
      client->Update();
    }
  }
  /// Runs frames until `seconds` of time have passed since the engine started.
  void RunUntil(double seconds) {
    while (engine::Time::RealtimeSinceStartup() + 1e-6 < seconds) Frames(1);
  }
  /// Runs frames until the backend holds `count` calls (at most a minute).
  void UntilCalls(std::size_t count) {
    for (int i = 0; i < 3600 && backend->Count() < count; ++i) Frames(1);
    ASSERT_GE(backend->Count(), count);
  }

  /// Starts with a login that succeeds at once.
  void StartConnected() {
    Start();
    UntilCalls(1);
    backend->Succeed(0, HeldBackend::LoginAnswer(backend->Body(0)["CustomId"]));
    Frames(1);
    ASSERT_TRUE(auth->Connected().Value());
  }

  /// Stores a profile as an earlier run left it.
  void CacheProfile(const std::string& playerId) {
    Corvane::Playfab::PlayfabProfile earlier;
    earlier.info.PlayerProfile = packages::backend_client::PlayerProfileModel{playerId, "Earlier", ""};
    cache.Serialize(earlier);
  }

  static std::string AllLogText(const engine::LogCapture& logs) {
    std::string text;
    for (const engine::LogEntry& entry : logs.Entries()) text += entry.message + "\n";
    return text;
  }

  Corvane::Core::CoroutineTimer* timer = nullptr;
  Corvane::LocalCacheManager::JsonSerializator cache;
  std::shared_ptr<Corvane::Playfab::PlayfabConfig> config;
  /// None unless a test gives them.
  Corvane::Core::INetworkManager* network = nullptr;
  Corvane::Core::IPrivacyPolicyProvider* privacy = nullptr;
  HeldBackend* backend = nullptr;
  std::unique_ptr<packages::backend_client::BackendClient> client;
  std::unique_ptr<Corvane::Playfab::PlayfabAuthManager> auth;
  std::vector<bool> connectedChanges;
};

}  // namespace services_tests
