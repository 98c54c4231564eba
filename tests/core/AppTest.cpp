/*
 * Drives the start, lookup and unloading of an application through its public calls and checks the
 * exact order of events, log lines and promise states. Each test registers numbered modules, sets
 * how their initialisation ends, fills the factory's links and then calls Start. The modules
 * report to a static journal in TestModules, which the assertions compare as text. Registration,
 * outcomes and links must be in place before the start, because a start with nothing pending
 * finishes inside Create. Where a module is left pending, the test settles its promise by hand,
 * and Step runs what is due with the next frame.
 */
#include "core/app/App.h"

#include "AppFixture.h"
#include "TestModules.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/interfaces/ITimer.h"
#include "core/manifest/ModuleLinkResolver.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Corvane::Core;
using core_tests::InitOutcome;
using core_tests::MakeLink;
using core_tests::TestApp;
using core_tests::TestModules;
using engine::LogLevel;

namespace {
// The journal, outcomes and pending promises are static and outlive a single test, so they are
// reset both in the constructor and in the destructor.
class AppTest : public core_tests::AppFixture {
 protected:
  AppTest() {
    TestModules::Reset();
    // The base TearDown calls this before it resets the application and takes the engine down, so
    // a test may end with its application still running.
    unloadApp = [] { TestApp::Unload(); };
  }

  // This runs after TearDown, so it also clears the events that the final unload wrote to the
  // journal.
  ~AppTest() override { TestModules::Reset(); }

  // Passes pointers to the fixture's own logger and factory, so whatever a test put into
  // factory.links beforehand is what this start sees.
  Ref<IPromise<>> Start(bool debugMode = false) { return TestApp::Create(nullptr, &logger, &factory, debugMode); }

  static bool Has(const std::string& event) {
    const auto& journal = TestModules::Journal();
    return std::find(journal.begin(), journal.end(), event) != journal.end();
  }

  /// Position of an event in the journal; -1 when absent.
  static int At(const std::string& event) {
    const auto& journal = TestModules::Journal();
    const auto found = std::find(journal.begin(), journal.end(), event);
    return found == journal.end() ? -1 : static_cast<int>(found - journal.begin());
  }

  // TestLink(2) names "TestModule2" and "ITestService2". The names resolve only if
  // RegisterTestModule for the same number ran on the current type registry.
  static ModuleLink TestLink(int n) {
    return MakeLink("TestModule" + std::to_string(n), "ITestService" + std::to_string(n));
  }
};
}  // namespace

TEST_F(AppTest, WithoutLinksTheApplicationIsReadyInsideCreateAndWarnsAboutEachCoreLink) {
  // EXPECT_THROW checks only the type of the exception, so Main is called a second time to compare
  // the message. The first check also covers the case where nothing is thrown, which the try block
  // alone would let pass.
  EXPECT_THROW(TestApp::Main(), std::logic_error);
  try {
    TestApp::Main();
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "TestApp is not created. Call TestApp.Create() first!");
  }

  // The factory has no links here, so no module can delay the start and every state is reached
  // before Create returns.
  Start();
  EXPECT_EQ(App<>::State(), AppState::ModulesInitialized);
  EXPECT_TRUE(App<>::Initialized());
  EXPECT_EQ(App<>::Core(), TestApp::Main());
  // Exactly one warning per missing core interface: the start goes on without the module and does
  // not repeat itself.
  for (const char* name : {"ITimer", "ISerializator", "IServerTime", "ILocalizationManager"})
    EXPECT_EQ(Logged(LogLevel::Warning, std::string("Core Link of type ") + name + " not found"), 1) << name;
  EXPECT_EQ(TestModules::Journal(), std::vector<std::string>{"app OnInit"});

  // The second call passes a null factory and the opposite debug flag. It still has to hand back
  // the existing promise, so the comparison is of the promise object and not of its state.
  Ref<IPromise<>> again = TestApp::Create(nullptr, &logger, nullptr, true);
  EXPECT_EQ(again.Get(), App<>::InitPromise().Get()) << "a second Create only returns the init promise";
}

TEST_F(AppTest, StatesAreReachedInOrderAndWaitersRunAtTheirState) {
  core_tests::RegisterTestModule<1>(registry);
  factory.links = core_tests::CoreLinks();
  factory.links.push_back(TestLink(1));

  // Waiters can be added before any application exists, and the later start runs them. Core() is
  // already usable inside the action, with the timer registered.
  App<>::WaitForState(AppState::CoreModulesInitialized, [] {
    TestModules::Record(App<>::Core()->Timer() != nullptr ? "core modules ready" : "no timer");
  });
  App<>::WaitForState(AppState::ModulesInitialized, [] { TestModules::Record("modules ready"); });
  // The throwing waiter sits between two others on purpose: its exception must end up in the log,
  // and neither the waiter after it nor the application's OnInit may be lost.
  App<>::WaitForState(AppState::ModulesInitialized, [] { throw std::runtime_error("a waiter broke"); });
  App<>::WaitForState(AppState::ModulesInitialized, [] { TestModules::Record("after the broken waiter"); });
  Start();

  // The position of "core modules ready" shows that the core phase ends before module 1 is even
  // set up. The application's own OnInit comes after every waiter of the last state.
  EXPECT_EQ(TestModules::Journal(),
            (std::vector<std::string>{"core modules ready", "setup 1", "init 1", "oninit 1", "modules ready",
                                      "after the broken waiter", "app OnInit"}));
  EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "a waiter broke"));

  bool ranAtOnce = false;
  // Capturing a local by reference works here because the action runs before WaitForState returns.
  // A waiter for a state not yet reached would need captures that live until then.
  App<>::WaitForState(AppState::CoreModulesInitialized, [&ranAtOnce] { ranAtOnce = true; });
  EXPECT_TRUE(ranAtOnce) << "a state already passed runs the action inside WaitForState";
}

TEST_F(AppTest, ProgressIsTheMeanBeforeEachModuleCountsAndNeverOne) {
  core_tests::RegisterTestModule<1>(registry);
  core_tests::RegisterTestModule<2>(registry);
  core_tests::RegisterTestModule<3>(registry);
  // Pending keeps each module's init promise open until the test resolves it, so the start can be
  // watched halfway.
  for (int n : {1, 2, 3}) TestModules::Outcomes()[n] = InitOutcome::Pending;
  factory.links = {TestLink(1), TestLink(2), TestLink(3)};

  std::vector<float> progress;
  // The init promise exists before Create, and the listener has to be attached now to catch the
  // first value, 0.
  App<>::InitPromise()->Progress([&progress](float value) { progress.push_back(value); });
  Ref<IPromise<>> ready = Start();
  EXPECT_EQ(ready->CurrentState(), PromiseState::Pending);

  // Module 2 finishes before module 1, so progress has to follow the number of finished modules
  // and not their place in the links.
  TestModules::Pending(2).Resolve();
  TestModules::Pending(1).Resolve();
  EXPECT_EQ(ready->CurrentState(), PromiseState::Pending);
  TestModules::Pending(3).Resolve();
  EXPECT_EQ(ready->CurrentState(), PromiseState::Resolved);
  // Each report is made before its own module is counted: 0 of 3, 1 of 3, then 2 of 3. A listener
  // that waits for the value 1 would wait for ever; completion is told by the promise resolving.
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_FLOAT_EQ(progress[0], 0.0f);
  EXPECT_FLOAT_EQ(progress[1], 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(progress[2], 2.0f / 3.0f);
}

TEST_F(AppTest, TheSameLinkTwiceMakesOneModuleAndCountsTwice) {
  core_tests::RegisterTestModule<1>(registry);
  // The total is the number of links, not of distinct modules. Two equal links therefore report
  // 0/2 and 1/2, although the module is set up once.
  factory.links = {TestLink(1), TestLink(1)};
  std::vector<float> progress;
  App<>::InitPromise()->Progress([&progress](float value) { progress.push_back(value); });
  Start();
  EXPECT_EQ(std::count(TestModules::Journal().begin(), TestModules::Journal().end(), "setup 1"), 1);
  EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f}));
  EXPECT_TRUE(App<>::Initialized());
}

TEST_F(AppTest, DependenciesInitialiseFirstAndOneWithoutALinkIsNotWaitedFor) {
  // The first number is the module and the rest are its dependencies, so module 1 needs 2 and 9.
  // Module 9 is a registered class but gets no link, which makes it a dependency that cannot be
  // found.
  core_tests::RegisterTestModule<1, 2, 9>(registry);
  core_tests::RegisterTestModule<2>(registry);
  core_tests::RegisterTestModule<9>(registry);
  factory.links = {TestLink(1), TestLink(2)};
  Start();

  // Module 1 is set up first because its link is first, but it then has to wait while module 2 is
  // made on the spot. When the start reaches the link of 2, that module exists already and is not
  // set up again.
  EXPECT_EQ(TestModules::Journal(),
            (std::vector<std::string>{"setup 1", "setup 2", "init 2", "oninit 2", "init 1", "oninit 1", "app OnInit"}));
  EXPECT_EQ(Logged(LogLevel::Warning, "Core Link of type ITestService9 not found"), 1);
  EXPECT_EQ(Logged(LogLevel::Info,
                   "Cannot resolve dependency for module: Interface: ITestService1, "
                   "Implementation: TestModule1. Cannot find dependency!"),
            1);
}

// In the pair, 1 asks for 2 and 2 asks for 1, which is still being made. The cycle closes at 2, so
// 2 initialises without waiting and 1 follows. With three, 1 asks for 2, 2 for 3 and 3 for 1; it
// closes at 3, giving the order 3, 2, 1. The message names the two modules at the closing step,
// hence 1 and 3 and not 1 and 2.
TEST_F(AppTest, CyclesOfTwoAndThreeAreBrokenWhereTheyClose) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*registerModules)(engine::TypeRegistry&);
    std::vector<int> links;
    std::vector<std::string> initOrder;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"two",
       [](engine::TypeRegistry& r) {
         core_tests::RegisterTestModule<1, 2>(r);
         core_tests::RegisterTestModule<2, 1>(r);
       },
       {1, 2},
       {"init 2", "init 1"},
       "Circular dependency detected: TestModule1 and TestModule2 depend on each other"},
      {"three",
       [](engine::TypeRegistry& r) {
         core_tests::RegisterTestModule<1, 2>(r);
         core_tests::RegisterTestModule<2, 3>(r);
         core_tests::RegisterTestModule<3, 1>(r);
       },
       {1, 2, 3},
       {"init 3", "init 2", "init 1"},
       "Circular dependency detected: TestModule1 and TestModule3 depend on each other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gives modules 1 and 2 different dependencies, so each registers them in a registry
    // of its own and not in the fixture's shared one.
    engine::TypeRegistry fresh;
    engine::EngineTypes::Register(fresh);
    CoreTypes::Register(fresh);
    if (fresh.Find("CoroutineTimer") == nullptr) CoreModuleTypes::Register(fresh);
    c.registerModules(fresh);
    engine::TypeRegistry::SetCurrent(&fresh);
    TestModules::Reset();
    Logs().Clear();
    factory.links.clear();
    for (int n : c.links) factory.links.push_back(TestLink(n));

    Start();
    EXPECT_TRUE(App<>::Initialized());
    std::vector<std::string> inits;
    // The prefix includes the space and must stand at the start of the event, so "init 2" is kept
    // while "oninit 2" and "setup 2" are left out.
    for (const std::string& event : TestModules::Journal()) {
      if (event.starts_with("init ")) inits.push_back(event);
    }
    EXPECT_EQ(inits, c.initOrder);
    EXPECT_EQ(Logged(LogLevel::Error, c.message), 1);
    // Both steps must come before the end of the loop body. The application is unloaded while the
    // registry it was built from still exists, and the current registry is pointed back at the
    // fixture's one before the local goes away.
    TestApp::Unload();
    engine::TypeRegistry::SetCurrent(&registry);
  }
}

TEST_F(AppTest, AFailedDependencyNeverBlocksItsDependents) {
  core_tests::RegisterTestModule<1, 2>(registry);
  core_tests::RegisterTestModule<2>(registry);
  core_tests::RegisterTestModule<3>(registry);
  core_tests::RegisterTestModule<4, 3>(registry);
  core_tests::RegisterTestModule<5, 4>(registry);
  // Modules 2 and 3 fail in the same way; what differs is when their dependents meet them. Module
  // 1 comes before 2 in the links, while module 4 comes after 3.
  TestModules::Outcomes()[2] = InitOutcome::Reject;
  TestModules::Outcomes()[3] = InitOutcome::Reject;
  // 1 waits for 2, made on the spot: counted as settled. 4 waits for 3, already registered and rejected; 5 waits
  // for 4, which is handed out uninitialised and so counts as failed too.
  factory.links = {TestLink(1), TestLink(2), TestLink(3), TestLink(4), TestLink(5)};
  Start();

  EXPECT_TRUE(App<>::Initialized());
  EXPECT_EQ(App<>::State(), AppState::ModulesInitialized);
  // Module 1 initialises despite the failure of 2, and the log has the singular "dependency"
  // message. Modules 4 and 5 never reach their init and get the plural "dependencies" message, so
  // the two outcomes can be told apart in a log.
  EXPECT_TRUE(Has("oninit 1"));
  EXPECT_FALSE(Has("init 4"));
  EXPECT_FALSE(Has("init 5"));
  EXPECT_EQ(Logged(LogLevel::Error,
                   "Cannot resolve dependency Interface: ITestService2, Implementation: TestModule2 "
                   "for module Interface: ITestService1, Implementation: TestModule1"),
            1);
  EXPECT_EQ(Logged(LogLevel::Error,
                   "Cannot resolve dependencies for module Interface: ITestService4, "
                   "Implementation: TestModule4"),
            1);
  EXPECT_EQ(Logged(LogLevel::Error,
                   "Cannot resolve dependencies for module Interface: ITestService5, "
                   "Implementation: TestModule5"),
            1);
  // Only the modules that failed themselves get this line, once each, even though module 2 is
  // reached both as a dependency and through its own link.
  for (int n : {2, 3})
    EXPECT_EQ(Logged(LogLevel::Error, "Cannot initialize module Interface: ITestService" + std::to_string(n) +
                                          ", Implementation: TestModule" + std::to_string(n) +
                                          ". Exception was thrown. Skipping..."),
              1)
        << n;
  EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "module 2 refused"));
}

TEST_F(AppTest, ModulesThatThrowAreSkippedLikeModulesThatReject) {
  core_tests::RegisterTestModule<4>(registry);
  core_tests::RegisterTestModule<5>(registry);
  core_tests::RegisterTestModule<6>(registry);
  core_tests::RegisterTestModule<7>(registry);
  // Module 8 depends on one module for each of the three ways to throw during the start, so a
  // single failure that was not turned into a settled result would leave it waiting.
  core_tests::RegisterTestModule<8, 4, 5, 6>(registry);
  // The outcomes cover successive stages: set-up, asking for the init promise, OnInit straight
  // away, and OnInit after a delayed promise. All four must give the same "Skipping" line.
  TestModules::Outcomes()[4] = InitOutcome::ThrowInSetUp;
  TestModules::Outcomes()[5] = InitOutcome::ThrowInGetInitPromise;
  TestModules::Outcomes()[6] = InitOutcome::ThrowInOnInit;
  TestModules::Outcomes()[7] = InitOutcome::PendingThenThrowInOnInit;
  factory.links = {TestLink(4), TestLink(5), TestLink(6), TestLink(7), TestLink(8)};

  Ref<IPromise<>> ready = Start();
  EXPECT_EQ(ready->CurrentState(), PromiseState::Pending) << "module 7 is still initialising";
  EXPECT_FALSE(Has("init 8")) << "8 waited for its failed dependencies and is handed out uninitialised";

  // Module 7's OnInit throws to whoever resolves its promise; the application still learns of it by the next frame.
  EXPECT_THROW(TestModules::Pending(7).Resolve(), std::runtime_error);
  // The start is not finished by the Resolve call above, since the exception left through it. One
  // frame is needed before the ready promise may be checked.
  Step();
  EXPECT_EQ(ready->CurrentState(), PromiseState::Resolved);
  for (int n : {4, 5, 6, 7})
    EXPECT_EQ(Logged(LogLevel::Error, "Cannot initialize module Interface: ITestService" + std::to_string(n) +
                                          ", Implementation: TestModule" + std::to_string(n) +
                                          ". Exception was thrown. Skipping..."),
              1)
        << n;
  EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "set-up of 4 failed"));
  EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "init of 5 failed"));
  EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "OnInit of 6 failed"));
}

TEST_F(AppTest, CachedLookupsLogUntilTheModuleIsRegistered) {
  Start();
  const std::string notReady =
      "Cannot get module <b>ITimer</b>! Not ready yet. Consider adding a dependency to calling module";
  // A failed lookup is not remembered: both calls log, so the count is 2. Once the timer is
  // registered the same accessor returns it and the count stays at 2.
  EXPECT_EQ(App<>::Core()->Timer(), nullptr);
  EXPECT_EQ(App<>::Core()->Timer(), nullptr);
  EXPECT_EQ(Logged(LogLevel::Error, notReady), 2);
  EXPECT_EQ(App<>::Core()->GetModule<ITimer>(), nullptr) << "the plain lookup is silent";

  // A module can be added after the start has finished. With no dependencies to wait for, its
  // promise is already resolved on return.
  Ref<IPromise<IModule*>> created = App<>::Core()->CreateModule(MakeLink("CoroutineTimer", "ITimer"));
  EXPECT_EQ(created->CurrentState(), PromiseState::Resolved);
  ITimer* timer = App<>::Core()->Timer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(App<>::Core()->Timer(), timer);
  EXPECT_EQ(Logged(LogLevel::Error, notReady), 2);

  // An empty link names nothing, so the promise is rejected instead of the call throwing.
  Ref<IPromise<IModule*>> missing = App<>::Core()->CreateModule(ModuleLink());
  EXPECT_EQ(missing->CurrentState(), PromiseState::Rejected);
  // An implementation that does not resolve falls back to any implementation of the interface.
  Ref<IPromise<IModule*>> fallback = App<>::Core()->CreateModule(MakeLink("NoSuchModule", "ITimer"));
  EXPECT_EQ(fallback->CurrentState(), PromiseState::Resolved);
  Ref<IPromise<IModule*>> unknown = App<>::Core()->CreateModule(MakeLink("NoSuchModule", "INoSuchService"));
  EXPECT_EQ(unknown->CurrentState(), PromiseState::Rejected);
  // The log line has spaces inside the tags and the error text below has none, so the two have to
  // be compared separately. The names are empty in both, because neither name of the link resolves
  // to a registered type.
  EXPECT_EQ(Logged(LogLevel::Info, "Cannot create module of type < b ></ b > that implements < b ></ b >."), 1);
  unknown->Catch([](const Error& error) {
    EXPECT_EQ(ErrorMessage(error), "Cannot create module of type <b></b> that implements <b></b>.");
  });
}

TEST_F(AppTest, UnloadUnloadsEveryModuleAndARestartMakesNewOnes) {
  core_tests::RegisterTestModule<1>(registry);
  core_tests::RegisterTestModule<2>(registry);
  factory.links = core_tests::CoreLinks();
  factory.links.push_back(TestLink(1));
  factory.links.push_back(TestLink(2));
  Start();
  ASSERT_NE(ModuleLinkResolver::GetModule<IModule>(TestLink(1)), nullptr);
  // The number is only compared for inequality, so code that keeps something from one application
  // can notice that another has taken its place.
  const std::uint64_t generation = App<>::Generation();

  // Emptying the journal leaves only the unload events for the next check, and later makes "setup
  // 1" proof of a second set-up and not a leftover of the first.
  TestModules::Journal().clear();
  TestApp::Unload();
  EXPECT_EQ(TestModules::Journal(), (std::vector<std::string>{"unload 1", "unload 2"}));
  EXPECT_EQ(App<>::Core(), nullptr);
  EXPECT_FALSE(App<>::Initialized());
  // The state is not wound back by an unload, while Initialized and Core are. A waiter added now
  // therefore runs at once although no application exists, so having passed a state does not mean
  // that Core() can be used.
  EXPECT_EQ(App<>::State(), AppState::ModulesInitialized);
  EXPECT_NE(App<>::Generation(), generation);
  EXPECT_EQ(ModuleLinkResolver::GetModule<IModule>(TestLink(1)), nullptr) << "no module of the old application";
  bool ranAtOnce = false;
  App<>::WaitForState(AppState::ModulesInitialized, [&ranAtOnce] { ranAtOnce = true; });
  EXPECT_TRUE(ranAtOnce);

  Step();  // the component modules' objects go at the end of the frame
  Start();
  EXPECT_TRUE(App<>::Initialized());
  EXPECT_TRUE(Has("setup 1"));
  EXPECT_NE(ModuleLinkResolver::GetModule<IModule>(TestLink(1)), nullptr);
}

// Unloaded while a module still waits for a dependency that does not finish (one registered before it, one made on
// the spot): whoever waits on the start is told, nothing of the old application runs when the dependency settles
// after all, and every promise of the start goes back to its pool.
TEST_F(AppTest, UnloadingDuringTheStartRejectsItsWaitersAndFreesItsPromises) {
  core_tests::RegisterTestModule<1, 2>(registry);
  core_tests::RegisterTestModule<2>(registry);
  core_tests::RegisterTestModule<3, 4>(registry);
  core_tests::RegisterTestModule<4>(registry);
  // Module 2 comes before 1, so 1 finds its dependency registered and pending. Module 3 comes
  // before 4, so 4 is made on the spot. Both routes have to survive the unload.
  factory.links = {TestLink(2), TestLink(1), TestLink(3), TestLink(4)};
  const std::string unloaded = "The application was unloaded before it finished starting";

  for (const bool settlesLater : {false, true}) {
    SCOPED_TRACE(settlesLater ? "the dependencies settle after the unload" : "the dependencies never settle");
    TestModules::Reset();
    TestModules::Outcomes()[2] = InitOutcome::Pending;
    TestModules::Outcomes()[4] = InitOutcome::Pending;
    std::vector<std::string> told;
    {
      // Both references live only in this inner block, so the test itself holds neither promise
      // when the pools are counted at the end.
      Ref<IPromise<>> ready = Start();
      // The start is already making module 1, which waits for 2. This second request has to be
      // rejected by the unload as well, with the same message as the start itself.
      Ref<IPromise<IModule*>> asked = App<>::Core()->CreateModule(TestLink(1));
      ready->Catch([&told](const Error& error) { told.push_back("start: " + ErrorMessage(error)); });
      asked->Catch([&told](const Error& error) { told.push_back("module 1: " + ErrorMessage(error)); });
      ASSERT_EQ(ready->CurrentState(), PromiseState::Pending);
      ASSERT_TRUE(Has("setup 4")) << "module 3 made its dependency";
      // Cleared right before the unload, so that the check for errors below covers only what the
      // unload logs.
      Logs().Clear();
      TestApp::Unload();
    }
    // Both handlers have run by the time Unload returns, with no frame in between, and the start
    // is told before the single module.
    EXPECT_EQ(told, (std::vector<std::string>{"start: " + unloaded, "module 1: " + unloaded}));
    EXPECT_FALSE(App<>::Initialized());
    const auto& logged = Logs().Entries();
    EXPECT_TRUE(std::none_of(logged.begin(), logged.end(), [](const engine::LogEntry& entry) {
      return entry.level == LogLevel::Error || entry.level == LogLevel::Exception;
    })) << "an abandoned start is no module failure";

    TestModules::Journal().clear();
    if (settlesLater) {
      // These promises belong to modules of the unloaded application. Resolving them must add
      // nothing to the journal, so neither the waiting modules nor the old start may carry on.
      TestModules::Pending(2).Resolve();
      TestModules::Pending(4).Resolve();
    }
    EXPECT_EQ(TestModules::Journal(), std::vector<std::string>{});
    // The list would keep the dependencies' promises in use, so it is emptied before the pools are
    // compared.
    TestModules::PendingPromises().clear();
    Step();  // the component modules' objects go at the end of the frame
  }
  App<>::ResetForTests();  // drops the next application's fresh init promise
  // Equal counts mean that every promise ever constructed is back in its pool. One still held by a
  // forgotten callback would make the pooled count smaller.
  EXPECT_EQ(Promise<>::PooledCount(), Promise<>::ConstructedCount());
  EXPECT_EQ(Promise<IModule*>::PooledCount(), Promise<IModule*>::ConstructedCount());
}

namespace {
// The class reaches ITestService<2> only through this interface, so a check that looked at
// directly named interfaces alone would wrongly refuse the link.
class IExtendedService : public core_tests::ITestService<2> {};
class ExtendedModule : public Module, public IExtendedService {};
}  // namespace

TEST_F(AppTest, ALinkWhoseClassDoesNotImplementItsInterfaceIsReportedAtBootAndAtLookup) {
  core_tests::RegisterTestModule<1>(registry);
  core_tests::RegisterTestModule<2>(registry);
  registry.Register<IExtendedService>("IExtendedService").Implements<core_tests::ITestService<2>>();
  CoreModuleTypes::RegisterModule<ExtendedModule, Module, IExtendedService>(registry, "ExtendedModule");
  factory.links = core_tests::CoreLinks();
  // The first core link is the one for ITimer, so this replaces the real timer and leaves the
  // other three core modules intact.
  factory.links[0] = MakeLink("TestModule1", "ITimer");  // a module, but not a timer
  factory.links.push_back(MakeLink("CoroutineTimer", "ITestService1"));
  factory.links.push_back(MakeLink("ExtendedModule", "ITestService2"));  // through an interface that extends it
  Start();

  EXPECT_TRUE(App<>::Initialized()) << "the wrong links are skipped like failing modules";
  EXPECT_FALSE(Has("setup 1")) << "nothing is made for a wrong link";
  const std::string boot =
      "Module link \"Interface: ITimer, Implementation: TestModule1\" is misconfigured: "
      "<b>TestModule1</b> does not implement <b>ITimer</b>. Skipping...";
  EXPECT_EQ(Logged(LogLevel::Error, boot), 1);
  EXPECT_EQ(Logged(LogLevel::Error,
                   "Module link \"Interface: ITestService1, Implementation: CoroutineTimer\" is "
                   "misconfigured: <b>CoroutineTimer</b> does not implement <b>ITestService1</b>. "
                   "Skipping..."),
            1);

  // The lookup names the wrong link as the cause. "Not ready yet" would send the reader looking
  // for a missing dependency, so its absence is checked too.
  EXPECT_EQ(App<>::Core()->Timer(), nullptr);
  EXPECT_EQ(Logged(LogLevel::Error,
                   "Cannot get module <b>ITimer</b>! Its manifest link names <b>TestModule1</b>, which does not "
                   "implement it"),
            1);
  EXPECT_FALSE(Logs().Contains(LogLevel::Error, "Not ready yet"));
  EXPECT_NE(dynamic_cast<ExtendedModule*>(App<>::Core()->GetModule<core_tests::ITestService<2>>()), nullptr);
}

namespace {
/// An application started in a process where nothing has made the dispatcher or filled the promise pool.
class AppStartTest : public core_tests::AppFixture {
 protected:
  // Without the base fixture's dispatcher, the start has to provide one itself.
  AppStartTest() : AppFixture(/*installDispatcher=*/false) {
    unloadApp = [] { TestApp::Unload(); };
  }
};
}  // namespace

TEST_F(AppStartTest, TheStartInstallsTheDispatcherSoSettlementsFromOtherThreadsArrive) {
  // Guards the premise: if a dispatcher existed already, the checks after Create would prove
  // nothing.
  ASSERT_EQ(engine::GameObject::Find("Dispatcher"), nullptr);
  factory.links = core_tests::CoreLinks();
  TestApp::Create(nullptr, &logger, &factory, false);

  engine::GameObject* dispatcher = engine::GameObject::Find("Dispatcher");
  ASSERT_NE(dispatcher, nullptr);
  EXPECT_TRUE(dispatcher->IsPersistent());

  // A worker settles with the hop to the main thread, as the backend's and the ad network's callbacks do.
  Ref<Promise<int>> answer = Promise<int>::Create();
  int received = 0;
  answer->Done([&received](int value) { received = value; });
  // The worker holds its own reference to the promise, and the join guarantees that Resolve has
  // returned. The promise must still be pending then, because the settlement waits for the main
  // thread until Step runs it.
  std::thread([answer] { answer->Resolve(42, /*waitForMainThread=*/true); }).join();
  EXPECT_EQ(answer->CurrentState(), PromiseState::Pending);
  Step();
  EXPECT_EQ(received, 42);
  EXPECT_TRUE(Dispatcher::IsOnMainThread());

  // The dispatcher's object is persistent and stays after the unload, so the second start must
  // find and reuse it. Two of them would make the count 2.
  TestApp::Unload();
  TestApp::Create(nullptr, &logger, &factory, false);
  EXPECT_EQ(Engine().FindObjectsOfType<Dispatcher>().size(), 1u) << "a restart keeps the one dispatcher";
}
