/*
 * Runs the shipped fortune wheel window, and the button that opens it, through whole sessions
 * against scripted adverts, wallet, notifications and server. Boot starts an application whose
 * modules come from a list of links; frames are then run through Run or RunUntil, which also
 * answer the lotteries' reads. Enrolments are held back in a queue, so a test decides when the
 * prize arrives and whether it arrives at all. A spin goes from the tap through a watched advert
 * and an interstitial to an enrolment, and ends on the face that holds the prize or in an error
 * pop-up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LinkFactory.h"
#include "core/CoreTypes.h"
#include "core/app/App.h"
#include "core/app/CoreModuleTypes.h"
#include "core/boot/IBoot.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/interfaces/INotificationsManager.h"
#include "core/logging/EngineLogger.h"
#include "core/modules/ModuleLink.h"
#include "core/promises/Promise.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/canvas/Text.h"
#include "engine/core/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "rewards/RewardsTypes.h"
#include "rewards/fortunewheel/FortuneWheelReward.h"
#include "rewards/fortunewheel/FortuneWheelWindow.h"
#include "rewards/fortunewheel/ShowFortuneWheelButton.h"
#include "rewards/lottery/Lottery.h"
#include "sdk/ZentavoFakes.h"
#include "support/CanvasFixture.h"
#include "ui/UiTypes.h"
#include "ui/messages/PopUpWindow.h"
#include "ui/windows/WindowsManager.h"

namespace {

using Corvane::Core::CloudScriptResponseCode;
using engine::Json;
using rewards_tests::FakeAds;
using rewards_tests::FakeScript;
using rewards_tests::FakeWallet;
using rewards_tests::LinkFactory;
using ZentavoSDK::FortuneWheel::FortuneWheelReward;
using ZentavoSDK::FortuneWheel::FortuneWheelSpin;
using ZentavoSDK::FortuneWheel::FortuneWheelWindow;
using ZentavoSDK::FortuneWheel::ShowFortuneWheelButton;
using ZentavoSDK::Lottery::Lottery;

class WheelTestApp : public Corvane::Core::App<WheelTestApp> {};

/// The local notifications the window schedules.
class FakeNotifications : public Corvane::Core::Module,
                          public Corvane::Core::INotificationsManager,
                          public rewards_tests::Instance<FakeNotifications> {
 public:
  struct Scheduled {
    std::string title;
    std::string message;
    std::int64_t delay;
    std::string extraId;
  };
  std::vector<Scheduled> scheduled;

  // Only ScheduleDefault keeps a record; a call to this method or to Cancel would leave no trace
  // in the scheduled list.
  void Schedule(const Corvane::Core::ILink&, std::int64_t, const std::string&) override {}
  void ScheduleDefault(const std::string& titleKey, const std::string& messageKey, std::int64_t secondsDelay,
                       const std::string& extraId) override {
    scheduled.push_back({titleKey, messageKey, secondsDelay, extraId});
  }
  void Cancel(const Corvane::Core::ILink&, const std::string&) override {}
  bool Enabled() const override { return true; }
  void SetEnabled(bool) override {}
};

/// The boot's life notifications, raised by the test.
class FakeBoot : public Corvane::Core::IBoot {
 public:
  void IgnoreNextPauseEvent() override {}
  Corvane::Core::Ref<Corvane::Core::IPromise<>> Restart() override { return Corvane::Core::Promise<>::Create(); }
  engine::Event<>& OnPaused() override { return paused; }
  engine::Event<>& OnResumed() override { return resumed; }
  engine::Event<>& OnInitialized() override { return initialized; }
  engine::Event<bool>& OnFocused() override { return focused; }
  // Public so that a test can raise them itself; raising paused plays the part of the app going to
  // the background.
  engine::Event<> paused, resumed, initialized;
  engine::Event<bool> focused;
};

/// The lottery settings as the backend ships them.
class ShippedLotterySettings : public Corvane::Core::Module, public Corvane::Core::ICloudConfigManager {
 public:
  // Reads the backend's own seed file, so a change to LotteryConfig there must be matched by the
  // numbers written in the tests, such as the faces 5 to 11 and 100 and the limit of 3 attempts.
  ShippedLotterySettings() {
    std::ifstream file(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "backend/seed/Seed.json");
    text = Json::parse(file)["titleData"]["LotteryConfig"].dump();
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<std::shared_ptr<void>>> LoadConfig(
      const Corvane::Core::RecordType& type) override {
    // Resolved at once, so loading the settings costs no frames.
    return Corvane::Core::Promise<std::shared_ptr<void>>::Resolved(type.FromJson(text));
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<>> LoadConfig(void* record,
                                                           const Corvane::Core::RecordType& type) override {
    type.OverwriteFromJson(text, record);
    return Corvane::Core::Promise<>::Resolved();
  }
  std::string text;
};

// The time the fake server reports as now; unlock times are given relative to it, so kServerNow +
// 3 means a cooldown of three seconds.
constexpr std::int64_t kServerNow = 1'766'800'000;

// The shipped game's window manager with every shipped window, the real lotteries over a fake server-function
// module answered by the test, and fake adverts, wallet and notifications. The lottery settings are the shipped
// ones: "fortune_wheel" with 3 attempts, a prize of 100 and consolations of 5 to 11.
class FortuneWheelWindowTests : public testing_support::CanvasFixture {
 protected:
  FortuneWheelWindowTests() {
    // The dispatcher, the promises, the application and the lotteries keep static state, so what
    // an earlier test left is cleared before the new application is set up.
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Promise<>::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    Corvane::Core::Dispatcher::Process();
    engine::EngineTypes::Register(registry);
    engine::CanvasTypes::Register(registry);
    Corvane::Core::CoreTypes::Register(registry);
    if (registry.Find("CoroutineTimer") == nullptr) Corvane::Core::CoreModuleTypes::Register(registry);
    Corvane::Windows::UiTypes::Register(registry);
    Corvane::RewardsTypes::Register(registry);
    using Corvane::Core::CoreModuleTypes;
    using Corvane::Core::Module;
    // The names registered here are the ones Boot puts into its links; a fake is found by that
    // name and handed out under its interface.
    CoreModuleTypes::RegisterModule<FakeAds, Module, Corvane::Core::IAdsManager>(registry, "FakeAds");
    CoreModuleTypes::RegisterModule<FakeWallet, Module, Corvane::Core::IWalletManager>(registry, "FakeWallet");
    CoreModuleTypes::RegisterModule<FakeScript, Module, Corvane::Core::ICloudScriptManager>(registry, "FakeScript");
    CoreModuleTypes::RegisterModule<FakeNotifications, Module, Corvane::Core::INotificationsManager>(
        registry, "FakeNotifications");
    engine::TypeRegistry::SetCurrent(&registry);
    store = std::make_unique<engine::KeyValueStore>(std::filesystem::path(Platform().PersistentDataPath()) /
                                                    "prefs.sqlite");
    // PlayerPrefs gets a plain pointer and the fixture keeps ownership, which is why TearDown
    // resets PlayerPrefs before it lets go of the store.
    engine::PlayerPrefs::SetCurrent(store.get());
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    Corvane::Core::App<>::ResetForTests();
    Lottery::ResetForTests();
    Lottery::SetServices({&settings, nullptr, nullptr});
    // Reports ready at once, inside the call, so loading the lotteries waits for no SDK start.
    Lottery::SetSdkStart([](std::function<void()> ready) { ready(); });
  }

  void TearDown() override {
    // The order matters: the application goes first, while the preferences, the resources and the
    // type registry it may still use are in place. The pointer to the current registry is cleared
    // because the registry itself is a member and dies with the fixture.
    WheelTestApp::Unload();
    Corvane::Core::App<>::ResetForTests();
    Lottery::ResetForTests();
    CanvasFixture::TearDown();
    engine::PlayerPrefs::ResetForTests();
    store.reset();
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
    Corvane::Core::Dispatcher::ResetForTests();
  }

  /// Starts the application; the lotteries begin to load once it is initialised.
  void Boot() {
    // The window manager is built from an asset, hence the path; the other links name only an
    // implementation and an interface.
    Corvane::Core::ModuleLink windows = Link("WindowsManager", "IWindowsManager");
    windows.behaviourLink.Path = "Modules/WindowsManager";
    factory.links = {Link("CoroutineManager", "ICoroutineManager"),
                     Link("CoroutineTimer", "ITimer"),
                     Link("JsonSerializator", "ISerializator"),
                     Link("ServerTimeManager", "IServerTime"),
                     Link("LocalizationManager", "ILocalizationManager"),
                     Link("NetworkManager", "INetworkManager"),
                     Link("ResourcesManager", "IResourcesManager"),
                     windows,
                     Link("FakeAds", "IAdsManager"),
                     Link("FakeWallet", "IWalletManager"),
                     Link("FakeScript", "ICloudScriptManager"),
                     Link("FakeNotifications", "INotificationsManager")};
    WheelTestApp::Create(&boot, &logger, &factory, false);
    Step();
    manager = dynamic_cast<Corvane::Windows::WindowsManager*>(Corvane::Core::App<>::Core()->WindowsManager());
    ASSERT_NE(manager.Get(), nullptr);
    ASSERT_NE(Wheel(), nullptr) << "the shipped FortuneWheelWindow did not load";
  }

  static Corvane::Core::ModuleLink Link(std::string implementation, std::string interfaceName) {
    Corvane::Core::ModuleLink link;
    link.implementationType = std::move(implementation);
    link.interfaceType = std::move(interfaceName);
    return link;
  }

  // Looked up anew on each use, so it also works after a test has unloaded the application and
  // booted again.
  FortuneWheelWindow* Wheel() { return manager->GetWindow<FortuneWheelWindow>(); }
  FakeScript& Server() { return *FakeScript::Get(); }
  FakeAds& Ads() { return *FakeAds::Get(); }

  /// The state of "fortune_wheel" as the server reports it.
  static Json WheelState(int attemptsMade, std::int64_t unlockTimestamp = 0) {
    return Json{{"id", "fortune_wheel"},
                {"attemptsMade", attemptsMade},
                {"unlockTimestamp", unlockTimestamp},
                {"conditionCounter", 0}};
  }

  /// Answers every pending read of the lotteries: the states and the raffle data when `online`, a missing
  /// connection otherwise. Enrolments stay pending for the test.
  void ServeReads() {
    // The served index marks how far the call list has been worked through, so no call is answered
    // twice. The size is read again on each pass, so a call that is added while a promise is being
    // resolved is still handled in the same run.
    for (; served < Server().calls.size(); ++served) {
      FakeScript::Call& call = Server().calls[served];
      if (call.method == "EnrollInstantLottery") {
        // Kept as an index into the call list, oldest first, until AnswerEnrolment or
        // FailEnrolment settles it.
        enrolments.push_back(served);
        continue;
      }
      if (!online) {
        call.promise->Resolve({nullptr, CloudScriptResponseCode::NoInternet});
        continue;
      }
      Json answer = call.method == "GetInstantLotteries"
                        ? Json{{"instantLotteries", Json::array({wheelState})}}
                        : Json{{"now", kServerNow}, {"nextRaffleTimestamp", kServerNow + 3600}};
      // The call carries the record type its caller waits for, so the answer reaches it as a typed
      // record and not as JSON.
      call.promise->Resolve({call.type->FromJson(answer.dump()), CloudScriptResponseCode::OK});
    }
  }

  /// Runs frames, answering reads, until `done` holds (at most `limit` frames); false when it never did.
  template <class Done>
  bool RunUntil(Done done, int limit = 3000) {
    // Reads are answered before the check and the frame comes last, so the condition sees the
    // state after the newest answers. When the limit runs out, one more round of answers and a
    // final check follow, so the last frame counts too.
    for (int frame = 0; frame < limit; ++frame) {
      ServeReads();
      if (done()) return true;
      Step();
    }
    ServeReads();
    return done();
  }
  void Run(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      ServeReads();
      Step();
    }
    // Also answers what the last frame asked for, so an enrolment made in it is already in the
    // queue when Run returns.
    ServeReads();
  }

  /// Answers the oldest pending enrolment with a paid prize of `amount`, the wheel's state after it.
  void AnswerEnrolment(std::int32_t amount, const Json& stateAfter) {
    ASSERT_FALSE(enrolments.empty()) << "no enrolment was asked for";
    FakeScript::Call& call = Server().calls[enrolments.front()];
    enrolments.erase(enrolments.begin());
    // The wallet is reported as 40 plus the prize, so a prize of 7 must show as 47 in the window.
    const Json answer{{"code", 200},
                      {"error", ""},
                      {"reward", amount},
                      {"state", stateAfter},
                      {"affectedLotteries", Json::array()},
                      {"wallet", {{"quibCredits", 40 + amount}}}};
    call.promise->Resolve({call.type->FromJson(answer.dump()), CloudScriptResponseCode::OK});
  }
  void FailEnrolment() {
    ASSERT_FALSE(enrolments.empty()) << "no enrolment was asked for";
    Server().calls[enrolments.front()].promise->Resolve({nullptr, CloudScriptResponseCode::NoInternet});
    enrolments.erase(enrolments.begin());
  }

  /// Opens the wheel and runs until it is drawn.
  void OpenDrawn() {
    manager->Show<FortuneWheelWindow>();
    // Waits for the opening animation as well, so that a tap right afterwards falls on a window at
    // rest.
    ASSERT_TRUE(RunUntil([&] { return Active("Panel/Ready") && !manager->IsShowingAnimation(); }))
        << "the wheel was never drawn";
  }

  /// Taps the spin button and settles both adverts: the rewarded one with `watched`.
  void SpinWithAdverts(bool watched) {
    ASSERT_TRUE(Tap(PathIn("Panel/Ready/Spin")));
    Run(1);
    ASSERT_EQ(Ads().rewarded.size(), 1u) << "the spin did not ask for a rewarded advert";
    // The adverts are promises the test settles itself. The interstitial is asked for within the
    // rewarded advert's answer, whether it was watched or not, so no frame has to run in between.
    Ads().rewarded.back()->Resolve(watched);
    ASSERT_EQ(Ads().interstitials.size(), 1u) << "no interstitial after the rewarded advert";
    Ads().interstitials.back()->Resolve();
  }

  // Walks from the window up to the root and puts each parent's name in front, so Panel/Close
  // becomes a full path for Find and Tap, wherever the manager has placed the window.
  std::string PathIn(const std::string& inside) {
    std::string path;
    for (engine::Transform* t = Wheel()->GetTransform(); t != nullptr; t = t->Parent()) {
      path = path.empty() ? t->GetGameObject()->Name() : t->GetGameObject()->Name() + "/" + path;
    }
    return path + "/" + inside;
  }
  // Looks at the whole chain of parents, so an active object inside a hidden panel counts as
  // hidden.
  bool Active(const std::string& inside) { return Find(PathIn(inside))->ActiveInHierarchy(); }
  std::string TextOf(const std::string& inside) {
    return Find(PathIn(inside))->GetComponent<engine::Text>()->ParsedText();
  }
  /// The faces' amounts as written on the shown faces.
  std::vector<std::string> FaceTexts() {
    // Goes through the children in order, skipping those without a FortuneWheelReward and those
    // switched off, so the result can be compared entry by entry with Faces().
    std::vector<std::string> texts;
    engine::Transform* wheel = Find(PathIn("Panel/Ready/Wheel"))->GetTransform();
    for (int i = 0; i < wheel->ChildCount(); ++i) {
      engine::Transform* child = wheel->GetChild(i);
      const auto* face = child->GetGameObject()->GetComponent<FortuneWheelReward>();
      if (face != nullptr && child->GetGameObject()->ActiveSelf()) texts.push_back(face->RewardAmount()->ParsedText());
    }
    return texts;
  }

  engine::TypeRegistry registry;
  std::unique_ptr<engine::KeyValueStore> store;
  LinkFactory factory;
  FakeBoot boot;
  Corvane::Core::EngineLogger logger;
  ShippedLotterySettings settings;
  engine::ObjectRef<Corvane::Windows::WindowsManager> manager;
  // What GetInstantLotteries is answered with while online; a change takes effect at the next read
  // the lotteries make.
  Json wheelState = WheelState(0);
  bool online = true;
  // Has to go back to 0 whenever a test boots a second application, since that one starts with a
  // fake server and an empty call list of its own.
  std::size_t served = 0;
  std::vector<std::size_t> enrolments;
};

TEST_F(FortuneWheelWindowTests, ASpinPaysForAdvertsTurnsWhileTheServerDrawsAndStopsOnThePrizeFace) {
  Boot();
  OpenDrawn();
  FortuneWheelWindow* wheel = Wheel();
  // The shipped faces: the prize and each consolation once, in a shuffled order.
  std::vector<std::int32_t> faces = wheel->Faces();
  std::sort(faces.begin(), faces.end());
  EXPECT_EQ(faces, (std::vector<std::int32_t>{5, 6, 7, 8, 9, 10, 11, 100}));
  std::vector<std::string> written;
  for (std::int32_t amount : wheel->Faces()) written.push_back(std::to_string(amount));
  // Compared unsorted, so this also shows that the amounts are written on the faces in the order
  // of Faces().
  EXPECT_EQ(FaceTexts(), written);
  EXPECT_EQ(TextOf("Panel/Ready/Attempts"), "0/3");
  EXPECT_FALSE(Active("Panel/Ready/Cooldown"));
  EXPECT_TRUE(Active("Panel/Close"));

  SpinWithAdverts(true);
  EXPECT_EQ(Ads().shows, (std::vector<std::string>{"rewarded fortune_wheel", "interstitial fortune_wheel"}));
  Run(2);
  ASSERT_EQ(enrolments.size(), 1u);
  EXPECT_EQ(Server().calls[enrolments.front()].args, Json("fortune_wheel"));
  EXPECT_FALSE(Active("Panel/Close")) << "the wheel cannot be closed while it turns";

  // The server answers late: the wheel cruises on, without stopping, until the prize is known.
  Run(10 * 60);
  EXPECT_EQ(wheel->Spin().CurrentPhase(), FortuneWheelSpin::Phase::Cruising);
  // The shipped faces hold each amount once, so the amount on face 3 can stop the wheel on that
  // face only.
  const std::int32_t prize = wheel->Faces()[3];
  AnswerEnrolment(prize, WheelState(1));
  ASSERT_TRUE(RunUntil([&] { return wheel->Spin().CurrentPhase() == FortuneWheelSpin::Phase::Stopped; }));
  Run(1);

  ASSERT_EQ(wheel->Spin().WinningFace(), std::optional<std::size_t>(3));
  // Face 3 sits at 157.5 degrees in the wheel; the slow-down leaves it a few degrees short of the pointer.
  const float rest = std::fmod(wheel->Angle() + 157.5F + 720.0F, 360.0F);
  // Two turns are added above because fmod keeps the sign of a negative angle. Face 3 is centred
  // at 3 × 45 + 22.5 = 157.5 degrees, so a result above 350 leaves it less than ten degrees short
  // of the pointer.
  EXPECT_GT(rest, 350.0F);
  EXPECT_EQ(wheel->Reward(), prize);
  EXPECT_EQ(TextOf("Panel/Quibs/Amount"), std::to_string(40 + prize));
  EXPECT_EQ(TextOf("Panel/Ready/Attempts"), "1/3");
  EXPECT_TRUE(Active("Panel/Close"));
  EXPECT_TRUE(Active("Panel/Ready/Spin"));
}

TEST_F(FortuneWheelWindowTests, ARefusedAdvertStillShowsTheInterstitialButNeitherSpinsNorAsksTheServer) {
  Boot();
  OpenDrawn();
  // Counted before the tap, so any call made because of it shows as a difference.
  const std::size_t callsBefore = Server().calls.size();
  SpinWithAdverts(false);
  Run(120);
  EXPECT_EQ(Ads().shows, (std::vector<std::string>{"rewarded fortune_wheel", "interstitial fortune_wheel"}));
  EXPECT_EQ(Server().calls.size(), callsBefore);
  EXPECT_EQ(Wheel()->Spin().CurrentPhase(), FortuneWheelSpin::Phase::Idle);
  EXPECT_TRUE(Find(PathIn("Panel/Ready/Spin"))->GetComponent<engine::Button>()->Interactable());
}

TEST_F(FortuneWheelWindowTests, AFailedEnrolmentOrAPrizeOnNoFaceClosesTheWheelWithTheErrorPopUp) {
  struct Case {
    const char* why;
    bool fail;  // else the server pays an amount that is on no face
  };
  for (const Case& c : {Case{"no connection", true}, Case{"a prize on no face", false}}) {
    SCOPED_TRACE(c.why);
    Boot();
    OpenDrawn();
    SpinWithAdverts(true);
    Run(2);
    if (c.fail) {
      FailEnrolment();
    } else {
      // The consolations start at 5, so 4 is paid by the server but written on no face; the wheel
      // then turns until its own time-out.
      AnswerEnrolment(4, WheelState(1));
    }
    auto* popUp = manager->GetWindow<Corvane::Windows::PopUpWindow>();
    // The spin gives up after its time-out at the latest.
    ASSERT_TRUE(RunUntil([&] { return popUp->IsShown() && !Wheel()->IsShown(); }, 30 * 60));
    EXPECT_EQ(popUp->Arguments(), "generic_error");
    // The second case needs an application of its own, so the lottery set-up from the constructor
    // is repeated before the next Boot.
    WheelTestApp::Unload();
    Corvane::Core::App<>::ResetForTests();
    Lottery::ResetForTests();
    Lottery::SetServices({&settings, nullptr, nullptr});
    Lottery::SetSdkStart([](std::function<void()> ready) { ready(); });
    served = 0;
    enrolments.clear();
  }
}

TEST_F(FortuneWheelWindowTests, AfterAnOfflineStartShowingTheWheelLoadsTheLotteriesAgain) {
  online = false;
  Boot();
  Run(5);
  EXPECT_FALSE(Lottery::Initialized());
  manager->Show<FortuneWheelWindow>();
  Run(40);
  EXPECT_TRUE(Active("Panel/Loading"));
  EXPECT_FALSE(Active("Panel/Ready"));

  online = true;
  // Loading is tried again when the window is shown, so it has to be hidden first for the second
  // Show to count.
  Wheel()->Hide();
  Run(40);
  manager->Show<FortuneWheelWindow>();
  ASSERT_TRUE(RunUntil([&] { return Active("Panel/Ready"); }, 120));
  EXPECT_TRUE(Lottery::Initialized());
  EXPECT_FALSE(Active("Panel/Loading"));
  EXPECT_EQ(FaceTexts().size(), 8u);
}

TEST_F(FortuneWheelWindowTests, TheCooldownCountsDownOncePerSecondThenGivesTheSpinButtonBack) {
  wheelState = WheelState(3, kServerNow + 3);
  Boot();
  OpenDrawn();
  EXPECT_EQ(TextOf("Panel/Ready/Attempts"), "3/3");
  EXPECT_TRUE(Active("Panel/Ready/Cooldown"));
  EXPECT_FALSE(Active("Panel/Ready/Spin"));
  std::vector<std::string> shown{TextOf("Panel/Ready/Cooldown")};
  // The condition doubles as a recorder: on each frame it notes a text that differs from the last
  // one, and it ends the run once the cooldown is hidden. With the object hidden at the end, 00:00
  // is not among the expected texts.
  RunUntil([&] {
    if (!Active("Panel/Ready/Cooldown")) return true;
    if (TextOf("Panel/Ready/Cooldown") != shown.back()) shown.push_back(TextOf("Panel/Ready/Cooldown"));
    return false;
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"00:03", "00:02", "00:01"}));
  EXPECT_TRUE(Active("Panel/Ready/Spin"));
}

TEST_F(FortuneWheelWindowTests, APauseDuringALongCooldownSchedulesOneNotificationForItsEnd) {
  struct Case {
    std::int64_t cooldown;
    std::int64_t delay;  // 0: nothing is scheduled
  };
  // The limit of one minute is itself excluded: 60 seconds schedule nothing, 61 schedule one
  // notification 61 seconds ahead.
  for (const Case& c : {Case{0, 0}, Case{60, 0}, Case{61, 61}, Case{4 * 3600, 4 * 3600}}) {
    SCOPED_TRACE(c.cooldown);
    wheelState = WheelState(3, kServerNow + c.cooldown);
    Boot();
    ASSERT_TRUE(RunUntil([] { return Lottery::Initialized(); }));
    // No frame runs between the event and the check, so the scheduling has to happen within the
    // event itself.
    boot.paused.Raise();
    const auto& scheduled = FakeNotifications::Get()->scheduled;
    if (c.delay == 0) {
      EXPECT_TRUE(scheduled.empty());
    } else {
      ASSERT_EQ(scheduled.size(), 1u);
      EXPECT_EQ(scheduled[0].title, "fortune_wheel_notification");
      EXPECT_EQ(scheduled[0].message, "fortune_wheel_notification_message");
      EXPECT_EQ(scheduled[0].delay, c.delay);
      EXPECT_EQ(scheduled[0].extraId, "");
    }
    WheelTestApp::Unload();
    Corvane::Core::App<>::ResetForTests();
    Lottery::ResetForTests();
    Lottery::SetServices({&settings, nullptr, nullptr});
    Lottery::SetSdkStart([](std::function<void()> ready) { ready(); });
    served = 0;
  }
}

TEST_F(FortuneWheelWindowTests, TheButtonOpensTheWheelAndCountsItsCooldownDown) {
  wheelState = WheelState(3, kServerNow + 2);
  Boot();
  engine::GameObject* canvas = MakeCanvas("Scene");
  engine::GameObject* button = engine::Instantiate(
      *engine::Resources::LoadChecked<engine::Template>("Ui/ShowFortuneWheelButton"), canvas->GetTransform());
  // A fixed name, so the paths below do not depend on the name Instantiate gives.
  button->SetName("WheelButton");
  const auto cooldown = [&] { return Find("Scene/WheelButton/Cooldown")->GetComponent<engine::Text>()->ParsedText(); };
  EXPECT_EQ(cooldown(), "...") << "the lotteries are still loading";
  std::vector<std::string> shown{cooldown()};
  // Eight seconds of frames in all, the first half unrecorded and the second recorded, outlast the
  // two-second cooldown, so the last text seen is the one that remains.
  Run(4 * 60);
  for (int frame = 0; frame < 4 * 60; ++frame) {
    if (cooldown() != shown.back()) shown.push_back(cooldown());
    Run(1);
  }
  EXPECT_EQ(shown.back(), "00:01") << "the text keeps the last value written";

  ASSERT_TRUE(Tap("Scene/WheelButton"));
  ASSERT_TRUE(RunUntil([&] { return Wheel()->IsShown() && !manager->IsShowingAnimation(); }));
  // The wheel comes back with a fresh lottery; closing it restarts the button's countdown.
  wheelState = WheelState(0);
  Lottery::Instant().FetchLotteries();
  ServeReads();
  Wheel()->Hide();
  ASSERT_TRUE(RunUntil([&] { return !Wheel()->IsShown(); }));
  Run(2);
  EXPECT_EQ(cooldown(), "");
}

}  // namespace
