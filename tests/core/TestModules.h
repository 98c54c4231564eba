/*
 * Supplies numbered modules that follow a script and note each lifecycle call in a journal, so a
 * test can compare the order of start-up and unloading as a list of strings. A test sets the
 * outcomes first, starts the application, settles pending modules by number and then reads the
 * journal. Script, journal and pending promises are shared by the whole process and have no lock,
 * so Reset has to separate one test from the next.
 */
#pragma once

#include "core/app/App.h"
#include "core/app/CoreModuleTypes.h"
#include "core/modules/BehaviourModule.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleAttributes.h"
#include "core/promises/Promise.h"
#include "engine/assets/TypeRegistry.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace core_tests {
/// How a test module's initialisation goes.
enum class InitOutcome {
  // Also what a module does when the script has no entry for it.
  Resolve,
  Reject,
  /// Stays pending until the test settles `TestModules::Pending(n)`.
  Pending,
  // The three throwing outcomes fail at successive stages. Each stage is journalled before it
  // throws, so the failing call is the last one its module records up to then.
  ThrowInSetUp,
  ThrowInGetInitPromise,
  ThrowInOnInit,
  /// Pending; OnInit throws once the test resolves it.
  PendingThenThrowInOnInit,
};

/// The script and the journal of the numbered test modules: what each one does and, in order, what happened.
struct TestModules {
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  static std::map<int, InitOutcome>& Outcomes() {
    static std::map<int, InitOutcome> outcomes;
    return outcomes;
  }
  // Holds a reference to each pending promise, so it stays alive until the test settles it or
  // calls Reset.
  static std::map<int, Corvane::Core::Ref<Corvane::Core::Promise<>>>& PendingPromises() {
    static std::map<int, Corvane::Core::Ref<Corvane::Core::Promise<>>> pending;
    return pending;
  }
  // Throws std::out_of_range if module n has not yet reached its initialisation or was not
  // scripted to stay pending.
  static Corvane::Core::Promise<>& Pending(int n) { return *PendingPromises().at(n); }
  static InitOutcome OutcomeOf(int n) {
    // Looks up with find because operator[] would add an entry to the script.
    const auto found = Outcomes().find(n);
    return found == Outcomes().end() ? InitOutcome::Resolve : found->second;
  }
  static void Reset() {
    Journal().clear();
    Outcomes().clear();
    PendingPromises().clear();
  }
  static void Record(std::string event) { Journal().push_back(std::move(event)); }
};

// IModule is a virtual base so that a module can combine this interface with other virtual IModule
// bases and still contain one IModule. Each N makes a separate type, which lets dependencies be
// named by number.
template <int N>
class ITestService : public virtual Corvane::Core::IModule {};

/// Test module number N, implementing ITestService<N> and depending on ITestService<Deps>..., in that order.
template <int N, int... Deps>
class TestModule : public Corvane::Core::Module, public ITestService<N> {
 public:
  using DependsOnModules = Corvane::Core::ModuleList<ITestService<Deps>...>;

  void Unload() override { TestModules::Record("unload " + std::to_string(N)); }

 protected:
  void OnSetUp(Corvane::Core::IApp* /*app*/) override {
    TestModules::Record("setup " + std::to_string(N));
    if (TestModules::OutcomeOf(N) == InitOutcome::ThrowInSetUp)
      throw std::runtime_error("set-up of " + std::to_string(N) + " failed");
  }

  Corvane::Core::Ref<Corvane::Core::Promise<>> GetInitPromise() override {
    using Corvane::Core::Promise;
    TestModules::Record("init " + std::to_string(N));
    Corvane::Core::Ref<Promise<>> promise = Promise<>::Create();
    switch (TestModules::OutcomeOf(N)) {
      case InitOutcome::Reject:
        // The promise is returned already rejected, so the failure is there before the caller
        // attaches anything.
        promise->Reject(Corvane::Core::MakeError("module " + std::to_string(N) + " refused"));
        break;
      case InitOutcome::Pending:
      case InitOutcome::PendingThenThrowInOnInit:
        // Replaces the promise of an earlier run with the same number, so Pending(N) refers to the
        // newest one.
        TestModules::PendingPromises()[N] = promise;
        break;
      case InitOutcome::ThrowInGetInitPromise:
        throw std::runtime_error("init of " + std::to_string(N) + " failed");
      // Takes in the outcomes that fail elsewhere too: ThrowInOnInit needs a resolved promise
      // here, as its failure belongs to the later step.
      default:
        promise->Resolve();
        break;
    }
    return promise;
  }

  void OnInit() override {
    TestModules::Record("oninit " + std::to_string(N));
    const InitOutcome outcome = TestModules::OutcomeOf(N);
    if (outcome == InitOutcome::ThrowInOnInit || outcome == InitOutcome::PendingThenThrowInOnInit)
      throw std::runtime_error("OnInit of " + std::to_string(N) + " failed");
  }
};

/// Registers ITestService<N> as "ITestServiceN" and TestModule<N, Deps...> as "TestModuleN".
template <int N, int... Deps>
void RegisterTestModule(engine::TypeRegistry& registry) {
  // The interface may already be registered by another module with the same N, so it is added only
  // once. The module's name leaves out Deps: TestModule<1> and TestModule<1, 2> would both be
  // called "TestModule1".
  if (registry.Find("ITestService" + std::to_string(N)) == nullptr)
    registry.Register<ITestService<N>>("ITestService" + std::to_string(N))
        .template Implements<Corvane::Core::IModule>();
  Corvane::Core::CoreModuleTypes::RegisterModule<TestModule<N, Deps...>, Corvane::Core::Module, ITestService<N>>(
      registry, ("TestModule" + std::to_string(N)).c_str());
}

/// The product application of the tests: records its OnInit.
class TestApp : public Corvane::Core::App<TestApp> {
 protected:
  // Goes into the same journal as the modules' events, so its place among them can be checked.
  void OnInit() override { TestModules::Record("app OnInit"); }
};
}  // namespace core_tests
