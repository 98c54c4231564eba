/*
 * Checks that a completed offer is reported until the server confirms it, across failures and
 * restarts of the app. CompleteOffer sends a report; an unconfirmed id is kept in the on-device
 * cache and sent again by a shared 10 s timer or by the next Init. A confirmation moves the id to
 * the completed list and announces the reward once. Start stands for an app launch: it replaces
 * the receiver while the server fake and the cache carry on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HeldServerFunctions.h"
#include "core/CoreTypes.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/promises/Error.h"
#include "core/serialization/JsonSerializator.h"
#include "core/timer/CoroutineTimer.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "rewards/offerwall/OfferWallReceiver.h"
#include "support/EngineFixture.h"

namespace {

using Corvane::Core::CloudScriptResponseCode;
using Corvane::Core::PromiseState;
using Corvane::OfferWall::OfferWallReceiver;
using engine::Json;

using rewards_tests::HeldServerFunctions;

/// The offer ids reported, in order.
std::vector<std::string> Reported(const HeldServerFunctions& server) {
  std::vector<std::string> ids;
  // A call without an offer id is listed as a question mark, so it shows up in a comparison
  // instead of being dropped.
  for (const HeldServerFunctions::Call& call : server.calls)
    ids.push_back(call.args.value("offerId", std::string("?")));
  return ids;
}

Json Confirmed(int reward) { return Json{{"code", 200}, {"error", ""}, {"reward", reward}}; }

class OfferWallReceiverTests : public testing_support::EngineFixture {
 protected:
  OfferWallReceiverTests()
      : store(std::make_unique<engine::KeyValueStore>(std::filesystem::path(Platform().PersistentDataPath()) /
                                                      "prefs.sqlite")) {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    // The receiver's cache is read from and written to PlayerPrefs, so a store has to be current
    // before Start.
    engine::PlayerPrefs::SetCurrent(store.get());
    engine::EngineTypes::Register(registry);
    Corvane::Core::CoreTypes::Register(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    timer = engine::GameObject::Create("CoroutineTimer")->AddComponent<Corvane::Core::CoroutineTimer>();
  }
  ~OfferWallReceiverTests() override {
    // The receiver goes first, while the timer, preferences and dispatcher it works with are still
    // in place.
    receiver.reset();
    engine::TypeRegistry::SetCurrent(nullptr);
    engine::PlayerPrefs::ResetForTests();
    Corvane::Core::Dispatcher::ResetForTests();
  }

  /// A receiver as after a start of the app, on the device's cache.
  void Start() {
    receiver = std::make_unique<OfferWallReceiver>(OfferWallReceiver::Services{&server, &cache, timer});
    completions.clear();
    // Subscribed before Init, because Init may send waiting reports and their confirmations must
    // be caught as well.
    receiver->OnOfferCompleted().Subscribe(
        [this](const std::pair<std::string, std::int32_t>& completion) { completions.push_back(completion); });
    receiver->Init();
  }

  /// Runs frames for `seconds` of the engine's real time.
  void Wait(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

  // Turns a promise into one comparable word. For a rejected one, Catch is expected to call back
  // at once, so the reason is filled in before it is returned.
  static std::string Outcome(const Corvane::Core::Ref<Corvane::Core::IPromise<>>& promise) {
    if (promise->CurrentState() == PromiseState::Resolved) return "resolved";
    if (promise->CurrentState() == PromiseState::Pending) return "pending";
    std::string reason;
    promise->Catch([&](const Corvane::Core::Error& error) { reason = Corvane::Core::ErrorMessage(error); });
    return reason;
  }

  std::unique_ptr<engine::KeyValueStore> store;
  engine::TypeRegistry registry;
  Corvane::LocalCacheManager::JsonSerializator cache;
  HeldServerFunctions server;
  Corvane::Core::CoroutineTimer* timer = nullptr;
  std::unique_ptr<OfferWallReceiver> receiver;
  std::vector<std::pair<std::string, std::int32_t>> completions;
};

// Follows one id through a lost connection, a refusal, a restart and finally a confirmation.
TEST_F(OfferWallReceiverTests, AFailedReportWaitsOnTheDeviceAndIsRetriedUntilTheServerConfirms) {
  Start();
  auto report = receiver->CompleteOffer("tower");
  ASSERT_EQ(server.calls.size(), 1u);
  EXPECT_EQ(server.calls[0].method, "CompleteOfferWallAction");
  EXPECT_EQ(server.calls[0].args, (Json{{"offerId", "tower"}}));
  server.Answer(0, CloudScriptResponseCode::NoInternet);
  EXPECT_EQ(Outcome(report), "NoInternet");
  // The failure alone must put the id on the device, as the app may stop before the next retry.
  EXPECT_EQ(cache.Deserialize<OfferWallReceiver::OfferWallCache>()->pendingOffers, std::vector<std::string>{"tower"});

  Wait(9.5);
  EXPECT_EQ(server.calls.size(), 1u) << "not before 10 s";
  // Brings the total to 10.5 s, just past the first retry at 10 s.
  Wait(1);
  ASSERT_EQ(Reported(server), (std::vector<std::string>{"tower", "tower"}));
  // The request itself succeeds here, but any code other than a confirmation leaves the id
  // waiting.
  server.Answer(1, CloudScriptResponseCode::OK, Json{{"code", 409}, {"error", "not confirmed yet"}, {"reward", 0}});
  Wait(10);
  EXPECT_EQ(server.calls.size(), 3u) << "a refusal keeps it waiting";

  // The app stops with the report unanswered; the next start reports it at once.
  receiver.reset();
  // Forgets the earlier calls, so index 0 below is the report sent by the restarted receiver.
  server.calls.clear();
  Start();
  ASSERT_EQ(Reported(server), std::vector<std::string>{"tower"});
  server.Answer(0, CloudScriptResponseCode::OK, Confirmed(150));
  EXPECT_EQ(completions, (std::vector<std::pair<std::string, std::int32_t>>{{"tower", 150}}));
  EXPECT_TRUE(receiver->Cache().pendingOffers.empty());
  EXPECT_EQ(cache.Deserialize<OfferWallReceiver::OfferWallCache>()->completedOffers, std::vector<std::string>{"tower"});
  // Long enough for three retry rounds, none of which may send anything.
  Wait(30);
  EXPECT_EQ(server.calls.size(), 1u) << "nothing waits any more";
}

// The ids fail 4 s apart, yet both are retried in the round 10 s after the first failure. With a
// timer for each id, b would not be sent again before 14 s, and the order expected at 10.5 s would
// lack it.
TEST_F(OfferWallReceiverTests, OneTimerRetriesEveryWaitingIdOnceEachTime) {
  Start();
  receiver->CompleteOffer("a");
  server.Answer(0, CloudScriptResponseCode::NoInternet);
  Wait(4);
  receiver->CompleteOffer("b");
  server.Answer(1, CloudScriptResponseCode::OK, Json{{"code", 500}, {"error", "boom"}, {"reward", 0}});
  Wait(6.5);
  EXPECT_EQ(Reported(server), (std::vector<std::string>{"a", "b", "a", "b"}));
  server.Answer(2, CloudScriptResponseCode::NoInternet);
  server.Answer(3, CloudScriptResponseCode::NoInternet);
  Wait(10);
  // Two first reports and two rounds of two make six.
  EXPECT_EQ(server.calls.size(), 6u) << "each id once per 10 s, however many reports failed";
}

TEST_F(OfferWallReceiverTests, AConfirmationIsAnnouncedOnceAfterTheCallerHearsOfIt) {
  Start();
  auto report = receiver->CompleteOffer("puzzle");
  // Nothing is confirmed yet, so the second request for the same id is sent as well; both get an
  // answer below.
  auto twin = receiver->CompleteOffer("puzzle");
  std::vector<std::string> seen;
  // Notes the state of the caller's promise at the moment of the announcement, which shows that
  // the promise settles first. One entry also shows that the second confirmation is not announced.
  receiver->OnOfferCompleted().Subscribe(
      [&](const std::pair<std::string, std::int32_t>&) { seen.push_back(Outcome(report)); });
  server.Answer(0, CloudScriptResponseCode::OK, Confirmed(40));
  server.Answer(1, CloudScriptResponseCode::OK, Confirmed(40));
  EXPECT_EQ(seen, std::vector<std::string>{"resolved"});
  EXPECT_EQ(Outcome(twin), "resolved");
  EXPECT_EQ(completions, (std::vector<std::pair<std::string, std::int32_t>>{{"puzzle", 40}}));
  EXPECT_EQ(receiver->Cache().completedOffers, std::vector<std::string>{"puzzle"});

  // Rejected from the local completed list, without asking the server.
  EXPECT_EQ(Outcome(receiver->CompleteOffer("puzzle")), "Offer already completed");
  EXPECT_EQ(server.calls.size(), 2u) << "a confirmed id is never reported again";
}

TEST_F(OfferWallReceiverTests, AnUnreadableCacheStartsEmpty) {
  // Written before Start, so the receiver meets the broken text when it loads its cache; it must
  // begin with empty lists and not fail.
  engine::PlayerPrefs::SetString("OfferWallCache", "{not json");
  Start();
  EXPECT_TRUE(receiver->Cache().completedOffers.empty());
  EXPECT_TRUE(server.calls.empty());
}

}  // namespace
