/*
 * Supplies what the service tests run on in place of a device, a login service and a backend. One
 * fixture sets up the dispatcher and points PlayerPrefs at a store of its own, one fake stands for
 * the login module, and one scripted backend feeds a real client through a function transport. A
 * test queues answers, logs the client in, makes its calls and then reads the recorded requests.
 * Queued answers are used first in, first out, so they must be added in the order of the calls.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/dispatcher/Dispatcher.h"
#include "core/events/StatefulEvent.h"
#include "core/interfaces/ICloudAuthentication.h"
#include "core/modules/Module.h"
#include "engine/json/Json.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "packages/backend_client/BackendClient.h"
#include "packages/backend_client/FunctionTransport.h"
#include "support/EngineFixture.h"

namespace services_tests {

/// A fresh engine with the main-thread dispatcher and a key-value store of its own for the local cache.
class LocalCacheFixture : public testing_support::EngineFixture {
 protected:
  // The base class is built first, so Platform() can already name the data folder when the store
  // is opened.
  LocalCacheFixture()
      : store(std::make_unique<engine::KeyValueStore>(std::filesystem::path(Platform().PersistentDataPath()) /
                                                      "prefs.sqlite")) {
    // The dispatcher is shared static state, so it is reset before being initialized; otherwise
    // what an earlier test left could carry over.
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    Corvane::Core::Dispatcher::Process();
    // PlayerPrefs receives a plain pointer, and ownership stays with `store`.
    engine::PlayerPrefs::SetCurrent(store.get());
  }
  // The body runs before the members are destroyed, so PlayerPrefs lets go of the store while it
  // still exists.
  ~LocalCacheFixture() override {
    engine::PlayerPrefs::ResetForTests();
    Corvane::Core::Dispatcher::ResetForTests();
  }

  std::unique_ptr<engine::KeyValueStore> store;
};

/// The login module as the server-function module sees it: only the disconnect notice does anything.
class FakeAuthentication : public Corvane::Core::Module, public Corvane::Core::ICloudAuthentication {
 public:
  using Result = Corvane::Core::CloudActionResult;

  int disconnects = 0;
  // Starts as connected, so the first disconnect notice is a real change from true to false.
  Corvane::Core::StatefulEvent<bool> connected{true};

  // The count rises on each notice, even when `connected` is already false, so a test can catch a
  // repeated notice that the event's value would hide.
  void NotifyAboutDisconnect() override {
    ++disconnects;
    connected.SetValue(false);
  }
  Corvane::Core::IStatefulEvent<bool>& Connected() override { return connected; }
  // Stays true after a disconnect as well: being logged in and being connected are separate
  // answers in this fake.
  bool LoggedIn() const override { return true; }

  std::string Host() const override { return {}; }
  Corvane::Core::HandlerList<const std::string&>& OnAppRedirectionReceived() override { return redirection; }
  // Four different events hand out this one list, which is enough because nothing in the fake
  // raises it. A test that invoked it would reach the subscribers of all four.
  Corvane::Core::HandlerList<>& OnLogin() override { return plain; }
  Corvane::Core::HandlerList<>& OnLoginAttempt() override { return plain; }
  Corvane::Core::HandlerList<>& OnLogout() override { return plain; }
  Corvane::Core::HandlerList<>& OnUserOpenedWebInterface() override { return plain; }
  Corvane::Core::HandlerList<Corvane::Core::ICloudProfile*>& OnProfileChanged() override { return profile; }
  // The promise is new and is never settled, as with the other promise-returning methods below.
  // Code that waits for one of them stays pending and gets neither a result nor an error.
  Corvane::Core::Ref<Corvane::Core::IPromise<Corvane::Core::SetDisplayNameResult>> SetDisplayName(
      const std::string&) override {
    return Corvane::Core::Promise<Corvane::Core::SetDisplayNameResult>::Create();
  }
  Corvane::Core::ICloudProfile* Profile() override { return nullptr; }
  Corvane::Core::Ref<Corvane::Core::IPromise<Result>> Login() override {
    return Corvane::Core::Promise<Result>::Create();
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<Result>> LoginWithDeviceId() override {
    return Corvane::Core::Promise<Result>::Create();
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<>> UploadData(const std::string&, const std::string&) override {
    return Corvane::Core::Promise<>::Create();
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<std::string>> GetData(const std::string&) override {
    return Corvane::Core::Promise<std::string>::Create();
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<std::shared_ptr<void>>> DownloadSaveData(
      const Corvane::Core::RecordType&) override {
    return Corvane::Core::Promise<std::shared_ptr<void>>::Create();
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<>> UploadSaveData(const void*, const Corvane::Core::RecordType&) override {
    return Corvane::Core::Promise<>::Create();
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<std::shared_ptr<void>>> GetSaveData(
      std::function<std::shared_ptr<void>()>, const Corvane::Core::RecordType&) override {
    return Corvane::Core::Promise<std::shared_ptr<void>>::Create();
  }
  // Both callbacks are dropped without being run, so a caller learns neither success nor failure.
  void CheckLogin(std::function<void()>, std::function<void(const Corvane::Core::Error&)>) override {}
  void Logout() override {}
  // The caller's promise is ignored too and stays as it was passed in.
  void ProcessExternalLogin(const std::any&, Corvane::Core::Ref<Corvane::Core::Promise<Result>>) override {}
  void OpenWebInterface() override {}
  std::string LoggedInCustomId() const override { return {}; }
  std::string TitleId() const override { return {}; }

 private:
  Corvane::Core::HandlerList<const std::string&> redirection;
  Corvane::Core::HandlerList<> plain;
  Corvane::Core::HandlerList<Corvane::Core::ICloudProfile*> profile;
};

/// A backend whose server-function answers the test scripts: each "ExecuteCloudScript" takes the next scripted
/// (HTTP status, envelope) pair, or answers "no function result" when none is left; the login always succeeds.
/// The client it feeds runs on a hand-driven clock.
class ScriptedBackend {
 public:
  // The handler and the clock both capture `this`, so the object must stay at one address for as
  // long as its client lives; don't move it after construction.
  ScriptedBackend() {
    auto handler = [this](const packages::backend_client::TransportRequest& request) -> std::pair<int, std::string> {
      // The login is answered before anything is recorded or taken from the queue, so LogIn
      // neither uses up a scripted answer nor shifts the indices in `requests`.
      if (request.operation == "LoginWithCustomID") {
        return {200, Envelope({{"PlayFabId", "P1"}, {"SessionTicket", "ticket"}}).dump()};
      }
      // Recorded before an answer is chosen, so a call that gets the default answer is listed as
      // well.
      requests.push_back(engine::Json::parse(request.body));
      if (answers.empty()) return {200, Envelope({{"FunctionName", "any"}}).dump()};
      std::pair<int, std::string> next = std::move(answers.front());
      answers.pop_front();
      return next;
    };
    packages::backend_client::BackendClientSettings settings;
    // The clock reads `now` at the time it is asked, so a test moves time on by assigning to
    // `now`.
    settings.clock = [this] { return now; };
    client = std::make_unique<packages::backend_client::BackendClient>(
        std::make_unique<packages::backend_client::FunctionTransport>(handler), settings);
  }

  static engine::Json Envelope(engine::Json data) {
    return engine::Json{{"code", 200}, {"status", "OK"}, {"data", std::move(data)}};
  }
  /// The function answers `result` (any JSON; null for none).
  void AnswerResult(const engine::Json& result) {
    engine::Json data{{"FunctionName", "any"}};
    // For null the field is left out rather than written as null. The data is then just the
    // function name, the same as the default answer when the queue is empty.
    if (!result.is_null()) data["FunctionResult"] = result;
    answers.emplace_back(200, Envelope(std::move(data)).dump());
  }
  /// The function fails on the backend with the error `name`.
  void AnswerFunctionError(const std::string& name) {
    // A failing function still travels as HTTP 200 in an "OK" envelope, with the error nested
    // inside the data. The client has to look there to notice it.
    answers.emplace_back(200,
                         Envelope({{"FunctionName", "any"}, {"Error", {{"Error", name}, {"Message", "boom"}}}}).dump());
  }
  /// The call fails in the service with `code` and its name.
  void AnswerServiceError(int httpStatus, int code, const std::string& name) {
    // Here the envelope itself reports the failure. Its "code" repeats the HTTP status, while the
    // service's own number goes into "errorCode": with (503, 7, "Busy") they are 503 and 7.
    answers.emplace_back(httpStatus, engine::Json{{"code", httpStatus},
                                                  {"status", "Error"},
                                                  {"error", name},
                                                  {"errorCode", code},
                                                  {"errorMessage", "refused"}}
                                         .dump());
  }

  void LogIn() {
    // The login is checked only after one Update of the client. A failed ASSERT leaves just this
    // helper, so the calling test would carry on without a login.
    client->LoginWithCustomID({"device", "", true, std::nullopt}, nullptr, nullptr);
    client->Update();
    ASSERT_TRUE(client->IsClientLoggedIn());
  }

  // Only a test changes this, so timeouts and delays measured by it take no real time.
  double now = 0;
  std::deque<std::pair<int, std::string>> answers;
  std::vector<engine::Json> requests;
  // Declared last and therefore destroyed first, while the queue, the records and the clock value
  // its callbacks use still exist.
  std::unique_ptr<packages::backend_client::BackendClient> client;
};

}  // namespace services_tests
