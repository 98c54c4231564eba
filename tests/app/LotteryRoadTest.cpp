/*
 * Plays the lottery handlers against an embedded server on loopback and checks that the wheel, the
 * slot machine and the raffle leave the same balances and counts on both sides. A set-up chooses a
 * seed file, and StartRoad then starts the server on it, logs in, readies the wallet and
 * initialises Lottery, in that order, because each step uses the one before. Handlers answer with
 * promises, so the tests pump updates until a promise leaves Pending before they read it. Lottery
 * is reached through static calls and holds pointers into the fixture, so it is reset both before
 * a test's services are set and before they are destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "RoadFixture.h"
#include "core/interfaces/ICloudConfigManager.h"
#include "core/modules/Module.h"
#include "core/promises/Error.h"
#include "core/serialization/JsonSerializator.h"
#include "rewards/lottery/Lottery.h"
#include "services/wallet/WalletManager.h"

namespace {

using Corvane::Core::PromiseState;
using namespace ZentavoSDK::Lottery;
using namespace packages::backend_client;

// The lottery settings as both sides hold them: the server reads them from its title data; the game's copy is
// filled from the same text. The wheel pays 100 or a consolation of 1 to 3; the slot machine always doubles.
const char* const kSettings = R"({
  "instantLotteries": [
    {"id": "fortune_wheel", "maximumAttempts": 3, "cooldownMinutes": 600,
     "possibleRewards": [{"amount": 100, "chance": 10}],
     "giveConsolatoryPrize": true, "minConsolatoryPrize": 1, "maxConsolatoryPrize": 3}
  ],
  "slotMachine": {"slots": [{"chance": 1, "multiplier": 2}]}
})";

/// The title data as the configuration module would bring it.
class SettingsFromText : public Corvane::Core::Module, public Corvane::Core::ICloudConfigManager {
 public:
  // Builds a new record from the text on each call; the promise is already resolved, so a caller
  // need not wait for an update.
  Corvane::Core::Ref<Corvane::Core::IPromise<std::shared_ptr<void>>> LoadConfig(
      const Corvane::Core::RecordType& type) override {
    return Corvane::Core::Promise<std::shared_ptr<void>>::Resolved(type.FromJson(text));
  }
  // Writes into the caller's record in place, so `record` has to point at an object of the kind
  // that `type` describes.
  Corvane::Core::Ref<Corvane::Core::IPromise<>> LoadConfig(void* record,
                                                           const Corvane::Core::RecordType& type) override {
    type.OverwriteFromJson(text, record);
    return Corvane::Core::Promise<>::Resolved();
  }
  // Read at each load, not once at construction, so it must hold valid JSON before Lottery asks
  // for its settings.
  std::string text;
};

// The lotteries' whole road: the handlers over the server-function module and the wallet, over the game's client,
// HTTP on loopback, the embedded server with the game's own functions and a real SQLite file.
class LotteryRoadTest : public app_testing::GameRoadFixture {
 protected:
  void SetUp() override {
    OpenRoad("lottery");
    // A fatal assertion inside OpenRoad leaves only OpenRoad, so the set-up has to stop itself
    // here.
    if (HasFatalFailure()) return;
    // The stream is a temporary: the file is closed at the end of this statement, before StartRoad
    // reads it back.
    std::ofstream(folder + "/seed.json")
        << engine::Json{{"titleData", {{"LotteryConfig", engine::Json::parse(kSettings)}}}}.dump();
    StartRoad(folder + "/seed.json");
  }

  /// Starts the server on `seedFile` and logs the player in; the game's copy of the lottery settings is the seed's.
  void StartRoad(const std::string& seedFile) {
    // A seed without lottery settings yields an empty object, so the game's side still has JSON to
    // parse.
    settings.text =
        engine::Json::parse(std::ifstream(seedFile))["titleData"].value("LotteryConfig", engine::Json::object()).dump();
    backend::EmbeddedServerOptions options;
    options.seedFile = seedFile;
    StartGameServer(std::move(options));
    bool loggedIn = false;
    // Only a successful login sets the flag; the wait below has no other sign to go by.
    client->LoginWithCustomID(
        {"lottery-device", "", true, std::nullopt}, [&](const LoginResult&) { loggedIn = true; }, nullptr);
    UpdateUntil([&] { return loggedIn; });
    wallet = std::make_unique<Corvane::WalletManager::WalletManager>(functions.get(), &cache);
    auto walletReady = wallet->Init();
    // Waits for Resolved alone, so a rejected wallet start does not count as ready.
    UpdateUntil([&] { return walletReady->CurrentState() == PromiseState::Resolved; });
    // Clears what an earlier test in this process may have left in the static Lottery, before this
    // fixture's services go in.
    Lottery::ResetForTests();
    Lottery::SetServices({&settings, functions.get(), wallet.get()});
    // Calls `ready` at once, which takes the start of a real SDK out of the sequence.
    Lottery::SetSdkStart([](std::function<void()> ready) { ready(); });
    auto init = Lottery::Init();
    // Any outcome ends this wait, so a rejected Init is reported by the assertion below and not by
    // a wait that never meets its condition.
    UpdateUntil([&] { return init->CurrentState() != PromiseState::Pending; });
    ASSERT_EQ(init->CurrentState(), PromiseState::Resolved);
  }
  // Lottery lets go of the wallet before the wallet is destroyed, and the wallet, built on
  // `functions`, goes before the base fixture takes its own parts down.
  void TearDown() override {
    Lottery::ResetForTests();
    wallet.reset();
    GameRoadFixture::TearDown();
  }

  // Gives the promise's value, or a value-initialised T if it was rejected, so callers check a
  // field such as `type` or `success` first. It counts on Done calling back at once for a settled
  // promise, since `value` is returned right after.
  template <class T>
  T Settled(const Corvane::Core::Ref<Corvane::Core::IPromise<T>>& promise) {
    UpdateUntil([&] { return promise->CurrentState() != PromiseState::Pending; });
    T value{};
    promise->Done([&](const T& resolved) { value = resolved; });
    return value;
  }

  // Returns after a rejection as well; a caller that needs success looks at CurrentState itself.
  void Settle(const Corvane::Core::Ref<Corvane::Core::IPromise<>>& promise) {
    UpdateUntil([&] { return promise->CurrentState() != PromiseState::Pending; });
  }

  // Lottery is given this member's address; the reset in TearDown comes before the fixture is
  // destroyed.
  SettingsFromText settings;
  Corvane::LocalCacheManager::JsonSerializator cache;
  std::unique_ptr<Corvane::WalletManager::WalletManager> wallet;
};

// Follows one player's credits through a draw, a repeat and a spin. If the wheel pays 3, the
// balance is 3 after both enrolments, and betting all 3 at the fixed multiplier of 2 returns 6.
TEST_F(LotteryRoadTest, AWheelEnrolmentIsDrawnAndPaidByTheServerOnce) {
  ASSERT_EQ(Lottery::Instant().GetLotteries().size(), 1u);
  EXPECT_EQ(Lottery::Instant().GetLotteryAttemptsLeft("fortune_wheel"), 3);
  EXPECT_EQ(Lottery::Daily().State(), Models::DailyLotteryState::AcceptingTickets);

  const Models::LotteryResult result = Settled(Lottery::Instant().Enroll("fortune_wheel"));
  ASSERT_EQ(result.type, Models::LotteryResultType::Success);
  // The draw is random, so the check accepts the prize of 100 or any consolation from 1 to 3.
  EXPECT_TRUE(result.rewardAmount == 100 || (result.rewardAmount >= 1 && result.rewardAmount <= 3))
      << result.rewardAmount;
  EXPECT_EQ(wallet->Credits().Value(), result.rewardAmount);
  EXPECT_EQ(Lottery::Instant().GetLotteryAttemptsLeft("fortune_wheel"), 2);

  // Sent again at once, as the client does when an answer is lost: the same answer, nothing paid twice.
  const Models::LotteryResult again = Settled(Lottery::Instant().Enroll("fortune_wheel"));
  EXPECT_EQ(again.rewardAmount, result.rewardAmount);
  EXPECT_EQ(Lottery::Instant().GetLotteryAttemptsLeft("fortune_wheel"), 2);
  // Fetches the server's figure, so a second payment that the game had not counted would show
  // here.
  Settle(wallet->Refresh());
  EXPECT_EQ(wallet->Credits().Value(), result.rewardAmount);

  const SlotMachineHandler::SlotMachineResult spin = Settled(Lottery::SlotMachine().Spin(result.rewardAmount));
  EXPECT_TRUE(spin.success);
  EXPECT_EQ(spin.reward, 2 * result.rewardAmount);
  // The whole balance was bet, so what is left is the reward alone: 3 - 3 + 6 = 6.
  EXPECT_EQ(wallet->Credits().Value(), 2 * result.rewardAmount);

  // The settings above have no raffle section, so this ticket meets the defaults: four numbers are
  // accepted, and 4 tickets left after one means 5 were offered.
  auto registered = Lottery::Daily().RegisterTicket({1, 2, 3, 4});
  Settle(registered);
  EXPECT_EQ(registered->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(Lottery::Daily().GetCurrentTickets().size(), 1u);
  EXPECT_EQ(Lottery::Daily().GetAvaialbleTicketAmountLeft(), 4);
}

// The shipped settings on both sides, as the game and its backend start with them.
class ShippedLotteryRoadTest : public LotteryRoadTest {
 protected:
  // Replaces the base set-up instead of extending it, because that one would start the server on
  // the small settings above.
  void SetUp() override {
    OpenRoad("shipped-lottery");
    if (HasFatalFailure()) return;
    StartRoad(std::string(LEAPRUN_SOURCE_DIR) + "/backend/seed/Seed.json");
  }

  /// A ticket the raffle takes: the first numbers of its range.
  std::vector<std::int32_t> Numbers() const {
    // The length comes from the loaded configuration, so Lottery must be initialised first; an
    // amount of 4 gives 1, 2, 3, 4.
    std::vector<std::int32_t> numbers(static_cast<std::size_t>(Lottery::Daily().GetConfig().numbersToPickAmount));
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
  }

  // The starting text differs from the refusals the tests expect, so a promise that resolves by
  // mistake fails the comparison and says why.
  std::string Refusal(const Corvane::Core::Ref<Corvane::Core::IPromise<>>& promise) {
    Settle(promise);
    std::string message = "not refused";
    promise->Catch([&](const Corvane::Core::Error& error) { message = Corvane::Core::ErrorMessage(error); });
    return message;
  }
};

TEST_F(ShippedLotteryRoadTest, TheServerTakesAsManyRaffleTicketsAsTheGameOffersAndNoClaimBeforeTheDraw) {
  DailyLotteryHandler& daily = Lottery::Daily();
  ASSERT_TRUE(daily.Data().has_value());
  EXPECT_GT(daily.GetTimeTillNextRaffle().count(), 0) << "the next raffle is ahead on the server's clock";
  EXPECT_EQ(daily.State(), Models::DailyLotteryState::AcceptingTickets);
  const std::int32_t balance = wallet->Credits().Value();
  int updates = 0;
  // Subscribed after Init, so the count starts at zero and covers just what this test does.
  daily.OnDataUdpated().Subscribe([&] { ++updates; });

  const std::string badTicket = Refusal(daily.RegisterTicket({0}));
  EXPECT_NE(badTicket.find("different numbers"), std::string::npos) << badTicket;
  EXPECT_TRUE(daily.GetCurrentTickets().empty());

  // Buying exactly this many shows that the server's limit is not below the game's; the one extra
  // ticket further down shows that the offer ends there.
  const std::int32_t offered = daily.GetAvaialbleTicketAmountLeft();
  ASSERT_GT(offered, 0);
  for (std::int32_t ticket = 1; ticket <= offered; ++ticket) {
    // Each ticket carries the same numbers, so repeats between tickets have to be accepted; each
    // is settled before the next is sent.
    auto registered = daily.RegisterTicket(Numbers());
    Settle(registered);
    ASSERT_EQ(registered->CurrentState(), PromiseState::Resolved) << "ticket " << ticket;
  }
  // One update for each accepted ticket, and none for the bad ticket refused earlier.
  EXPECT_EQ(updates, offered);
  EXPECT_EQ(daily.GetAvaialbleTicketAmountLeft(), 0);
  EXPECT_EQ(daily.GetCurrentTickets().back().numbers, Numbers());
  // Selling out is enough to leave AcceptingTickets, although the draw is still ahead.
  EXPECT_EQ(daily.State(), Models::DailyLotteryState::WaitingForRaffleResults);

  EXPECT_EQ(Refusal(daily.RegisterTicket(Numbers())), "This raffle takes no more tickets");
  EXPECT_EQ(static_cast<std::int32_t>(daily.GetCurrentTickets().size()), offered);

  // This promise carries a value, so Refusal, which takes one without, cannot be used and its
  // steps are written out.
  auto claim = daily.ClaimReward();
  UpdateUntil([&] { return claim->CurrentState() != PromiseState::Pending; });
  std::string claimRefusal;
  claim->Catch([&](const Corvane::Core::Error& error) { claimRefusal = Corvane::Core::ErrorMessage(error); });
  EXPECT_EQ(claimRefusal, "No ended raffle waits to be claimed");
  EXPECT_EQ(updates, offered) << "a refusal leaves the data as they were";
  // Neither the tickets nor the refusals moved any credits.
  EXPECT_EQ(wallet->Credits().Value(), balance);
}

TEST_F(ShippedLotteryRoadTest, ASpinTakesTheBetAndPaysItsMultipleAndARefusedOneTakesNothing) {
  // The wheel's prize supplies the stake for the spin.
  const Models::LotteryResult won = Settled(Lottery::Instant().Enroll("fortune_wheel"));
  ASSERT_EQ(won.type, Models::LotteryResultType::Success);
  const std::int32_t stake = wallet->Credits().Value();
  ASSERT_GT(stake, 0);

  const SlotMachineHandler::SlotMachineResult spin = Settled(Lottery::SlotMachine().Spin(stake));
  ASSERT_TRUE(spin.success);
  bool shipped = false;
  for (const Configs::SlotMachineReward& slot : Lottery::SlotMachine().GetConfig().slots) {
    // Compared exactly, since the result should carry a configured multiplier unchanged.
    shipped = shipped || slot.multiplier == spin.multiplier;
  }
  EXPECT_TRUE(shipped) << spin.multiplier;
  // Fractions are rounded down: a stake of 3 at a multiplier of 1.5 would pay 4, not 4.5.
  EXPECT_EQ(spin.reward, static_cast<std::int32_t>(std::floor(static_cast<double>(stake) * spin.multiplier)));
  EXPECT_EQ(wallet->Credits().Value(), spin.reward) << "the whole balance was bet";
  Settle(wallet->Refresh());
  EXPECT_EQ(wallet->Credits().Value(), spin.reward) << "the server keeps what the game shows";

  // A balance the game believes in but the server does not hold: the server refuses and takes nothing.
  wallet->ForceRefresh(spin.reward + 50);
  // The forced balance covers this bet on the game's side, while the server holds 50 less than is
  // staked.
  const SlotMachineHandler::SlotMachineResult refused = Settled(Lottery::SlotMachine().Spin(spin.reward + 50));
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.reward, 0);
  // Replaces the forced balance with the server's, which must still be the reward of the first
  // spin.
  Settle(wallet->Refresh());
  EXPECT_EQ(wallet->Credits().Value(), spin.reward);
}

}  // namespace
