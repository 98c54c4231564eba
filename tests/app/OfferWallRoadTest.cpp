#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RoadFixture.h"
#include "backend/offers/PostbackSignature.h"
#include "core/promises/Error.h"
#include "core/serialization/JsonSerializator.h"
#include "rewards/offerwall/OfferWallReceiver.h"
#include "services/wallet/WalletManager.h"

namespace {

using Corvane::Core::PromiseState;
using Corvane::OfferWall::OfferWallReceiver;
using namespace packages::backend_client;

constexpr const char* kSecret = "road-postback-secret";
// An offer of the shipped catalogue, and what it pays.
constexpr const char* kOffer = "word_lanterns_install";
constexpr std::int32_t kReward = 40;

// The receiver's whole road: the receiver over the server-function module, over the game's client, HTTP on
// loopback, the embedded server with the game's own functions, its shipped seed and a real SQLite file; the offer's
// provider confirms over the server's postback route.
class OfferWallRoadTest : public app_testing::GameRoadFixture {
 protected:
  void SetUp() override {
    OpenRoad("offerwall");
    if (HasFatalFailure()) return;
    backend::EmbeddedServerOptions options;
    options.seedFile = std::string(LEAPRUN_SOURCE_DIR) + "/backend/seed/Seed.json";
    options.offerPostbackSecret = kSecret;
    StartGameServer(std::move(options));
    client->LoginWithCustomID(
        {"offerwall-device", "", true, std::nullopt}, [&](const LoginResult& login) { playerId = login.PlayFabId; },
        nullptr);
    UpdateUntil([&] { return !playerId.empty(); });
  }
  void TearDown() override {
    receiver.reset();
    GameRoadFixture::TearDown();
  }

  // The receiver as at a start of the app; the test runs its retries itself.
  void StartReceiver() {
    receiver = std::make_unique<OfferWallReceiver>(OfferWallReceiver::Services{functions.get(), &cache, nullptr});
    receiver->OnOfferCompleted().Subscribe(
        [this](const std::pair<std::string, std::int32_t>& completion) { completions.push_back(completion); });
    receiver->Init();
  }

  std::string Settled(const Corvane::Core::Ref<Corvane::Core::IPromise<>>& promise) {
    UpdateUntil([&] { return promise->CurrentState() != PromiseState::Pending; });
    std::string outcome = "resolved";
    promise->Catch([&](const Corvane::Core::Error& error) { outcome = Corvane::Core::ErrorMessage(error); });
    return outcome;
  }

  // What the offer's provider tells the server.
  int Postback(const std::string& body, const std::string& secret) {
    httplib::Client http(server->BaseUrl());
    const auto answer =
        http.Post("/OfferWall/Postback", {{"X-Postback-Signature", backend::PostbackSignature(body, secret)}}, body,
                  "application/json");
    return answer ? answer->status : -1;
  }

  std::int32_t Balance() {
    Corvane::WalletManager::WalletManager wallet(functions.get(), &cache);
    auto ready = wallet.Init();
    UpdateUntil([&] { return ready->CurrentState() != PromiseState::Pending; });
    return wallet.Credits().Value();
  }

  std::string playerId;
  Corvane::LocalCacheManager::JsonSerializator cache;
  std::unique_ptr<OfferWallReceiver> receiver;
  std::vector<std::pair<std::string, std::int32_t>> completions;
};

TEST_F(OfferWallRoadTest, ACompletionWaitsForItsProviderThenPaysOnceAcrossARestart) {
  StartReceiver();
  EXPECT_EQ(Settled(receiver->CompleteOffer(kOffer)),
            std::string("The offer '") + kOffer + "' is not confirmed by its provider yet");
  EXPECT_EQ(receiver->Cache().pendingOffers, std::vector<std::string>{kOffer});

  const std::string confirmation = engine::Json{{"playerId", playerId}, {"offerId", kOffer}}.dump();
  EXPECT_EQ(Postback(confirmation, "a guess"), 401) << "an unsigned word changes nothing";
  receiver->TryToCompletePendingOffers();
  UpdateUntil([&] { return client->PendingCount() == 0; });
  EXPECT_TRUE(completions.empty());

  EXPECT_EQ(Postback(confirmation, kSecret), 200);
  // The app restarts; the waiting report goes out as the receiver starts.
  receiver.reset();
  StartReceiver();
  UpdateUntil([&] { return !completions.empty(); });
  EXPECT_EQ(completions, (std::vector<std::pair<std::string, std::int32_t>>{{kOffer, kReward}}));
  EXPECT_TRUE(receiver->Cache().pendingOffers.empty());
  EXPECT_EQ(Balance(), kReward);

  EXPECT_EQ(Settled(receiver->CompleteOffer(kOffer)), "Offer already completed");
  EXPECT_EQ(Balance(), kReward) << "paid once";
}

}  // namespace
