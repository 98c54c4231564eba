/*
 * Boots a test application from JSON assets inside a simulated engine and checks which events
 * follow which. Modules, boot hooks and promise callbacks write to one shared static journal, so a
 * single list shows their order. Module 8 is the lever in these tests: while its promise is
 * pending the application stays short of initialised, and resolving it lets the rest run at once.
 * Frames pass only when a test steps the engine, which makes delayed effects visible. The outcome
 * of a module has to be set before the boot or restart that creates it, and the journal is cleared
 * just before the part under test.
 */
#include "core/boot/AppBoot.h"

#include "core/boot/AppSceneBoot.h"
#include "core/boot/LoadingScreen.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"

#include "AppFixture.h"
#include "TestModules.h"
#include "core/manifest/BaseModuleManifest.h"
#include "core/manifest/BootConfig.h"
#include "engine/json/JsonRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Corvane::Core;
using core_tests::InitOutcome;
using core_tests::TestApp;
using core_tests::TestModules;
using engine::LogLevel;

namespace core_tests {
/// The manifest of tests/core/assets/Configs/BootTestManifest.json.
class BootTestManifest : public ModuleManifest<BootTestManifest> {
 public:
  // Fourteen links are declared here, one more than `manifestModules` counts, because one of them
  // does not resolve to a module.
  ModuleLink timer;
  ModuleLink serializator;
  ModuleLink serverTime;
  ModuleLink localization;
  ModuleLink network;
  ModuleLink dependent;
  ModuleLink dependency;
  ModuleLink rejecting;
  ModuleLink throwing;
  ModuleLink cycleFirst;
  ModuleLink cycleSecond;
  ModuleLink cycleThird;
  ModuleLink late;
  ModuleLink gone;

  ENGINE_RECORD(BootTestManifest, timer, serializator, serverTime, localization, network, dependent, dependency,
                rejecting, throwing, cycleFirst, cycleSecond, cycleThird, late, gone)
};

/// A boot that records its hooks.
class TestBoot : public AppBoot<TestApp> {
  ENGINE_TYPE(TestBoot)

 public:
  // The values in the order they were told. They stay out of the journal, so that exact
  // comparisons of the journal are not disturbed by progress.
  std::vector<float> progress;

 protected:
  void OnAppWillBoot() override { TestModules::Record("boot OnAppWillBoot"); }
  void OnAppInitialized() override { TestModules::Record("boot OnAppInitialized"); }
  void OnAppPaused() override { TestModules::Record("boot OnAppPaused"); }
  void OnAppResumed() override { TestModules::Record("boot OnAppResumed"); }
  // The flag becomes part of the text, so one string comparison checks both the call and its
  // argument.
  void OnAppFocusChanged(bool focused) override {
    TestModules::Record(std::string("boot OnAppFocusChanged ") + (focused ? "true" : "false"));
  }
  void OnAppWillBeRestarted() override { TestModules::Record("boot OnAppWillBeRestarted"); }
  void OnLoadingProgressChanged(float value) override { progress.push_back(value); }
};

/// A scene boot whose loading screen is on `wrapper` and whose main scene is `scene`, as the editor would have set
/// them.
class TestSceneBoot : public AppSceneBoot<TestApp> {
  ENGINE_TYPE(TestSceneBoot)

 public:
  // Static because BootUp creates the boot itself, so a test has no instance to set up beforehand.
  // Both values must be set before BootUp, and they outlive the test, so the test that sets one
  // also clears it. The pointer does not own the object.
  static inline engine::GameObject* wrapper = nullptr;
  static inline SceneLink scene;

 protected:
  // The wrapper and the scene are set before the base hook is called, so that the base class
  // already finds them in place.
  void OnAppWillBoot() override {
    SetLoadingScreenWrapper(wrapper);
    SetMainScene(scene);
    AppSceneBoot<TestApp>::OnAppWillBoot();
  }
  void OnMainSceneLoaded() override { TestModules::Record("boot OnMainSceneLoaded"); }
};
}  // namespace core_tests

namespace {
using core_tests::TestBoot;

// Also the denominator of the loading progress: the values told are k / 13.
constexpr int manifestModules = 13;  // the resolvable links of the test manifest

class BootTest : public core_tests::AppFixture {
 protected:
  // Starts from a clean journal and then sets up the outcomes that the tests share. A test that
  // needs another outcome overwrites it before it boots.
  BootTest() {
    TestModules::Reset();
    unloadApp = [] { TestApp::Unload(); };
    registry.Register<core_tests::BootTestManifest>().Base<BaseModuleManifest>();
    registry.Register<TestBoot>();
    registry.Register<core_tests::TestSceneBoot>();
    // The first number is the module, the next one what it depends on. So 1 needs 2, while 5 needs
    // 6, 6 needs 7 and 7 needs 5, which closes a ring on purpose.
    core_tests::RegisterTestModule<1, 2>(registry);
    core_tests::RegisterTestModule<2>(registry);
    core_tests::RegisterTestModule<3>(registry);
    core_tests::RegisterTestModule<4>(registry);
    core_tests::RegisterTestModule<5, 6>(registry);
    core_tests::RegisterTestModule<6, 7>(registry);
    core_tests::RegisterTestModule<7, 5>(registry);
    core_tests::RegisterTestModule<8>(registry);
    // Modules 3 and 4 fail in two different ways, by a rejected promise and by an exception, and
    // the boot must carry on past both. Module 8 neither succeeds nor fails until a test resolves
    // it.
    TestModules::Outcomes()[3] = InitOutcome::Reject;
    TestModules::Outcomes()[4] = InitOutcome::ThrowInOnInit;
    TestModules::Outcomes()[8] = InitOutcome::Pending;
    UseSourceAssets("tests/core/assets");
  }

  // The journal and the outcomes are static, so they are reset here as well to keep them from
  // reaching the next test.
  ~BootTest() override { TestModules::Reset(); }

  // Gives the position of the first matching event, or -1 if it was never recorded. With a journal
  // of "a", "b", "a", the event "a" gives 0, "b" gives 1 and "c" gives -1.
  static int At(const std::string& event) {
    const auto& journal = TestModules::Journal();
    const auto found = std::find(journal.begin(), journal.end(), event);
    return found == journal.end() ? -1 : static_cast<int>(found - journal.begin());
  }

  // BootUp must have run first: the object is looked up by the name of the boot type and used
  // without a null check.
  TestBoot* Boot() { return engine::GameObject::Find("TestBoot")->GetComponent<TestBoot>(); }

  /// Boots and lets the late module finish.
  TestBoot* BootFully() {
    // Resolving runs what waits for the module before it returns, so the application is
    // initialised by the time the boot is handed back, without a step of the engine.
    AppBoot<>::BootUp<TestBoot>();
    TestModules::Pending(8).Resolve();
    return Boot();
  }
};
}  // namespace

TEST_F(BootTest, BootsFromTheBootConfigAndItsManifestToModulesInitialized) {
  // Registered before BootUp, when there is no application yet: the wait has to carry over to the
  // one that is made later.
  App<>::WaitForState(AppState::ModulesInitialized, [] { TestModules::Record("modules ready"); });
  Ref<IPromise<>> booted = AppBoot<>::BootUp<TestBoot>();
  booted->Done([] { TestModules::Record("boot promise"); });
  TestBoot* boot = Boot();
  ASSERT_NE(boot, nullptr);
  EXPECT_TRUE(boot->GetGameObject()->IsPersistent());
  EXPECT_EQ(BootConfig::Main()->buildNumber, 7);
  EXPECT_EQ(App<>::State(), AppState::CoreModulesInitialized) << "the late module is still initialising";
  EXPECT_EQ(booted->CurrentState(), PromiseState::Pending);

  // Cleared so that the exact comparison below covers only what resolving the late module sets
  // off.
  TestModules::Journal().clear();
  TestModules::Pending(8).Resolve();
  EXPECT_EQ(App<>::State(), AppState::ModulesInitialized);
  EXPECT_EQ(booted->CurrentState(), PromiseState::Resolved);
  // The order runs from the inside out: the module itself, those waiting for the state, the
  // application, the promise of the boot and finally the hook of the boot.
  EXPECT_EQ(TestModules::Journal(), (std::vector<std::string>{"oninit 8", "modules ready", "app OnInit", "boot promise",
                                                              "boot OnAppInitialized"}));

  // Thirteen values, from 0/13 up to 12/13. A value of 1 is not among them.
  ASSERT_EQ(boot->progress.size(), static_cast<std::size_t>(manifestModules));
  for (int k = 0; k < manifestModules; ++k)
    EXPECT_FLOAT_EQ(boot->progress[k], static_cast<float>(k) / manifestModules) << k;

  ITimer* timer = TestApp::Main()->Timer();
  ASSERT_NE(timer, nullptr);
  // Asking an initialised module for its init again gives a promise that is already resolved.
  EXPECT_EQ(timer->Init()->CurrentState(), PromiseState::Resolved);
  EXPECT_NE(TestApp::Main()->Net(), nullptr);
  // The ring of three modules is reported once, naming the module where the walk began and the one
  // that led back to it.
  EXPECT_EQ(Logged(LogLevel::Error, "Circular dependency detected: TestModule5 and TestModule7 depend on each other"),
            1);
  // A rejected promise and a thrown exception end in the same message, so both modules are checked
  // against one text.
  for (int n : {3, 4})
    EXPECT_EQ(Logged(LogLevel::Error, "Cannot initialize module Interface: ITestService" + std::to_string(n) +
                                          ", Implementation: TestModule" + std::to_string(n) +
                                          ". Exception was thrown. Skipping..."),
              1)
        << n;
  EXPECT_EQ(Logged(LogLevel::Warning, "Cannot download localization, invalid url"), 0)
      << "the localisation module's debug log is off in its config";
}

TEST_F(BootTest, BootUpResolvesAtOnceWhenTheApplicationIsAlreadyInitialised) {
  // Must come before BootUp. No module is left pending then, and the whole boot finishes within
  // the call.
  TestModules::Outcomes()[8] = InitOutcome::Resolve;
  Ref<IPromise<>> first = AppBoot<>::BootUp<TestBoot>();
  EXPECT_EQ(first->CurrentState(), PromiseState::Resolved) << "everything finished inside the attach";
  Ref<IPromise<>> second = AppBoot<>::BootUp<TestBoot>();
  EXPECT_EQ(second->CurrentState(), PromiseState::Resolved);
}

TEST_F(BootTest, BootUpRejectsWithoutABootConfigOrAManifest) {
  // The folder exists and holds a config, but not under the name that the boot looks for.
  WriteAsset("Configs/Other.json", R"({"$type": "BootConfig", "modulesManifest": {"Path": "Configs/Nothing"}})");
  engine::Resources::SetRoot(assetsRoot);
  Ref<IPromise<>> missing = AppBoot<>::BootUp<TestBoot>();
  ASSERT_EQ(missing->CurrentState(), PromiseState::Rejected);
  missing->Catch([](const Error& error) {
    EXPECT_EQ(ErrorMessage(error), "BootConfig not found! Should be at Resources/Configs/BootConfig");
  });

  // Now the config is found, but its manifest link leads nowhere, so the boot gets one stage
  // further before it fails. The log shows the path with a dash in place of the slash.
  WriteAsset("Configs/BootConfig.json", R"({"$type": "BootConfig", "modulesManifest": {"Path": "Configs/Nothing"}})");
  Ref<IPromise<>> invalid = AppBoot<>::BootUp<TestBoot>();
  ASSERT_EQ(invalid->CurrentState(), PromiseState::Rejected);
  EXPECT_EQ(Logged(LogLevel::Error, "ModuleManifest not found: Configs-Nothing"), 1);
  EXPECT_EQ(Logged(LogLevel::Error, "Setup is invalid."), 1);
  // A failed setup must not leave an application behind.
  EXPECT_FALSE(TestApp::Exists());
}

TEST_F(BootTest, LifeNotificationsAreIgnoredWhileLoadingAndTimedAfterwards) {
  AppBoot<>::BootUp<TestBoot>();
  TestBoot* boot = Boot();
  int paused = 0;
  int resumed = 0;
  std::vector<std::string> focus;
  boot->OnPaused().Subscribe([&paused] { ++paused; });
  boot->OnResumed().Subscribe([&resumed] { ++resumed; });
  // This one writes to the journal instead of a counter, because its order relative to the hook of
  // the boot is checked below.
  boot->OnFocused().Subscribe(
      [](bool focused) { TestModules::Record(std::string("OnFocused ") + (focused ? "true" : "false")); });

  // Module 8 is still pending here, so the pause and the quit are both dropped. They are not kept
  // for later either: the count is exactly 1 after the next pause.
  Engine().SendApplicationPause(true);
  Engine().SendApplicationQuit();
  EXPECT_EQ(paused, 0) << "ignored while the application is loading";
  TestModules::Pending(8).Resolve();

  Engine().SendApplicationPause(true);
  EXPECT_EQ(paused, 1);
  Engine().SendApplicationPause(false);
  EXPECT_EQ(resumed, 0) << "a resume is told one frame later";
  Step();
  EXPECT_EQ(resumed, 1);

  TestModules::Journal().clear();
  Engine().SendApplicationFocus(false);
  // Losing the focus is told at once, the hook first and then the event.
  EXPECT_EQ(TestModules::Journal(), (std::vector<std::string>{"boot OnAppFocusChanged false", "OnFocused false"}));
  TestModules::Journal().clear();
  // Regaining the focus waits for the next frame, like a resume, and the order is reversed: the
  // event comes before the hook.
  Engine().SendApplicationFocus(true);
  EXPECT_TRUE(TestModules::Journal().empty());
  Step();
  EXPECT_EQ(TestModules::Journal(), (std::vector<std::string>{"OnFocused true", "boot OnAppFocusChanged true"}));
}

TEST_F(BootTest, IgnoringThePauseSwallowsOnePauseAndResumeForAtMostASecond) {
  TestBoot* boot = BootFully();
  int paused = 0;
  int resumed = 0;
  boot->OnPaused().Subscribe([&paused] { ++paused; });
  boot->OnResumed().Subscribe([&resumed] { ++resumed; });

  boot->IgnoreNextPauseEvent();
  Step();
  Engine().SendApplicationPause(true);
  Engine().SendApplicationPause(false);
  // A resume is told one frame late, so the check has to wait for frames to pass before it can
  // claim that nothing arrived.
  Step(2);
  EXPECT_EQ(paused, 0);
  EXPECT_EQ(resumed, 0);
  EXPECT_FALSE(boot->IgnoresNextPauseEvent()) << "cleared the frame after the resume";

  boot->IgnoreNextPauseEvent();
  // The request to ignore is still active here, yet the quit is counted as a pause and takes the
  // count from 0 to 1.
  Engine().SendApplicationQuit();
  EXPECT_EQ(paused, 1) << "quitting is always told";
  // Just over the limit of one second, so the request lapses unused and the next pause takes the
  // count to 2.
  Engine().RunSeconds(1.1);
  EXPECT_FALSE(boot->IgnoresNextPauseEvent()) << "cleared after a second without a pause";
  Engine().SendApplicationPause(true);
  EXPECT_EQ(paused, 2);
}

TEST_F(BootTest, RestartUnloadsEveryModuleOnceAndBootsAnew) {
  TestBoot* boot = BootFully();
  // The restart makes a new module 8. Without this it would stay pending, and the restart with it.
  TestModules::Outcomes()[8] = InitOutcome::Resolve;
  TestModules::Journal().clear();
  boot->OnInitialized().Subscribe([] { TestModules::Record("boot OnInitialized"); });
  Ref<IPromise<>> restarted = boot->Restart();
  restarted->Done([] { TestModules::Record("restart promise"); });
  // The restart is not finished when Restart returns; it takes a frame to complete.
  Step();

  ASSERT_EQ(restarted->CurrentState(), PromiseState::Resolved);
  const auto& journal = TestModules::Journal();
  // Modules 3 and 4 are included although their init failed: they are unloaded like the others.
  // Since the journal was cleared after the first boot, "setup 1" can only come from the new
  // application.
  for (int n = 1; n <= 8; ++n) {
    const std::string unload = "unload " + std::to_string(n);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), unload), 1) << unload;
    EXPECT_LT(At(unload), At("setup 1")) << "every module unloads before the new ones are made";
  }
  // Position 0 means that the hook ran before anything was unloaded.
  EXPECT_EQ(At("boot OnAppWillBeRestarted"), 0);
  EXPECT_LT(At("boot OnAppInitialized"), At("boot OnInitialized"));
  EXPECT_LT(At("boot OnInitialized"), At("restart promise"));
  EXPECT_TRUE(App<>::Initialized());
}

TEST_F(BootTest, AModuleDestroyedByARestartWhileItsInitIsPendingNeverRunsOnInit) {
  Ref<IPromise<>> booted = AppBoot<>::BootUp<TestBoot>();
  // Kept by a reference of its own, because after the restart the entry for 8 holds the promise of
  // the new module.
  const Ref<Promise<>> oldInit = TestModules::PendingPromises().at(8);
  Ref<IPromise<>> restarted = Boot()->Restart();
  Step();
  EXPECT_EQ(restarted->CurrentState(), PromiseState::Pending) << "the new late module is pending in turn";
  EXPECT_EQ(booted->CurrentState(), PromiseState::Pending) << "the boot waits for the restarted application";
  ASSERT_NE(TestModules::PendingPromises().at(8), oldInit);

  TestModules::Journal().clear();
  // Completes the init of a module that the restart has already destroyed. Its continuation must
  // not run, so the journal stays empty.
  oldInit->Resolve();
  EXPECT_EQ(TestModules::Journal(), std::vector<std::string>{}) << "the old module is gone";
  // One resolve finishes both promises, as the first boot has been waiting for the restarted
  // application too.
  TestModules::Pending(8).Resolve();
  const auto& journal = TestModules::Journal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "oninit 8"), 1) << "only the new module initialises";
  EXPECT_EQ(restarted->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(booted->CurrentState(), PromiseState::Resolved);
}

// The game quits while the application starts: the boot fails with the reason and never reads as initialised.
TEST_F(BootTest, AnApplicationUnloadedWhileItStartsFailsItsBoot) {
  Ref<IPromise<>> booted = AppBoot<>::BootUp<TestBoot>();
  std::string reason;
  booted->Catch([&reason](const Error& error) { reason = ErrorMessage(error); });
  // Subscribed before the unload, so that a notification sent by mistake would show up in the
  // journal.
  Boot()->OnInitialized().Subscribe([] { TestModules::Record("boot OnInitialized"); });
  ASSERT_EQ(booted->CurrentState(), PromiseState::Pending) << "the late module still starts";

  TestApp::Unload();
  EXPECT_EQ(booted->CurrentState(), PromiseState::Rejected);
  EXPECT_EQ(reason, "The application was unloaded before it finished starting");
  // A position of -1 means that the event was never recorded.
  EXPECT_EQ(At("boot OnInitialized"), -1);
  EXPECT_EQ(At("boot OnAppInitialized"), -1);
  EXPECT_FALSE(App<>::Initialized());
}

TEST_F(BootTest, ASceneBootFeedsItsLoadingScreenAndHidesItWithoutAMainScene) {
  Platform().SetVersion("1.2.3");
  engine::GameObject* loading = engine::GameObject::Create<engine::RectTransform>("Loading");
  auto* screen = loading->AddComponent<LoadingScreen>();
  auto* bar =
      engine::GameObject::Create<engine::RectTransform>("Bar", loading->GetTransform())->AddComponent<engine::Image>();
  auto* version = engine::GameObject::Create<engine::RectTransform>("Version", loading->GetTransform())
                      ->AddComponent<engine::Text>();
  screen->SetLoadingBar(bar);
  screen->SetVersionText(version);
  // The bar starts filled and the screen hidden, the opposite of what the boot should produce, so
  // the checks below can only pass if the boot changes both.
  bar->SetFillAmount(0.7f);
  loading->SetActive(false);
  core_tests::TestSceneBoot::wrapper = loading;

  AppBoot<>::BootUp<core_tests::TestSceneBoot>();
  EXPECT_TRUE(loading->ActiveSelf()) << "shown while the application starts";
  EXPECT_EQ(bar->FillAmount(), 0.0f);
  EXPECT_EQ(version->GetText(), "1.2.3");
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  EXPECT_EQ(engine::Application::SleepTimeout(), engine::Platform::NeverSleep);
  // 11/13, about 0.846. The bar itself is still at 0, because it moves only as frames pass.
  const float target = screen->CurrentLoadingProgress();
  EXPECT_FLOAT_EQ(target, static_cast<float>(manifestModules - 2) / manifestModules) << "all but the late module";

  // One frame of 1/60 second moves the bar by 5/60 of the target, about 0.0705, so it does not
  // jump there.
  Step();
  EXPECT_NEAR(bar->FillAmount(), target * 5.0f / 60.0f, 1e-5f) << "moves toward the target by 5 x the frame time";
  TestModules::Pending(8).Resolve();
  EXPECT_FALSE(loading->ActiveSelf()) << "hidden once initialised: there is no main scene to load";
  // The static pointer would otherwise still name an object of this test's engine in a later test.
  core_tests::TestSceneBoot::wrapper = nullptr;
}

TEST_F(BootTest, ASceneBootLoadsItsMainSceneByNameAndARestartWaitsForItsUnloading) {
  // Registered under the plain name "Main", while the link below holds a path with folder and
  // extension. The boot has to reduce the path to the name to find the scene.
  engine::SceneManager::Register(3, "Main", [] {
    TestModules::Record("main scene built");
    engine::GameObject::Create("Main Camera");
  });
  // Made before the boot, to show that loading the main scene leaves existing objects alone.
  engine::GameObject* kept = engine::GameObject::Create("Already here");
  core_tests::TestSceneBoot::scene = SceneLink("Scenes/Main.unity");
  AppBoot<>::BootUp<core_tests::TestSceneBoot>();
  TestModules::Pending(8).Resolve();
  EXPECT_EQ(At("main scene built"), -1) << "the engine loads it at the end of the frame";
  Step();
  EXPECT_NE(engine::GameObject::Find("Main Camera"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Already here"), kept) << "loaded beside the scenes already there";
  EXPECT_LT(At("main scene built"), At("boot OnMainSceneLoaded"));

  auto* boot = engine::GameObject::Find("TestSceneBoot")->GetComponent<core_tests::TestSceneBoot>();
  TestModules::Outcomes()[8] = InitOutcome::Resolve;
  TestModules::Journal().clear();
  Ref<IPromise<>> restarted = boot->Restart();
  // The first frame only unloads the old scene. The second one makes the new application and loads
  // the scene again, in that order.
  Step();
  EXPECT_EQ(engine::GameObject::Find("Main Camera"), nullptr) << "unloaded";
  EXPECT_EQ(At("setup 1"), -1) << "the new application waits for the unloading";
  Step();
  EXPECT_EQ(restarted->CurrentState(), PromiseState::Resolved);
  EXPECT_NE(engine::GameObject::Find("Main Camera"), nullptr) << "loaded again";
  EXPECT_LT(At("setup 1"), At("main scene built"));
  EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("Main"));
  // The link is static, so it is emptied to leave later scene boots without a main scene.
  core_tests::TestSceneBoot::scene = SceneLink();
}
