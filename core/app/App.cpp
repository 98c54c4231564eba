/*
 * Brings an application's modules up in dependency order and keeps the process-wide state that
 * other code waits on. Init creates four core modules, then InitModules asks for the factory's
 * links; both go through CreateModule, which registers an entry, waits for its dependencies and
 * runs the module's Init. Promises carry the results, and they may settle after the application
 * has ended, so callbacks that touch it first check a watch on `alive`. A module that fails is
 * logged and still counted, so one failure does not hold back the shared init promise.
 */
#include "core/app/App.h"

#include "core/app/TypeName.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/interfaces/ICoroutineManager.h"
#include "core/interfaces/ILocalizationManager.h"
#include "core/interfaces/ILogger.h"
#include "core/interfaces/INetworkManager.h"
#include "core/interfaces/IResourcesManager.h"
#include "core/interfaces/ISerializator.h"
#include "core/interfaces/IServerTime.h"
#include "core/interfaces/ITimer.h"
#include "core/interfaces/IWindowsManager.h"
#include "core/manifest/IModuleFactory.h"
#include "core/manifest/ModuleLinkResolver.h"
#include "core/pooling/Pool.h"
#include "engine/core/Engine.h"
#include "engine/diagnostics/Log.h"

#include <map>
#include <numeric>
#include <set>
#include <utility>

namespace Corvane::Core {
namespace {
// Outlives any single application. `generation` goes up in Retire and ResetForTests, so code that
// kept an older number can tell that its application is no longer the one in use.
struct SharedState {
  AppState state = AppState::Loading;
  Ref<Promise<>> initPromise;
  IApp* core = nullptr;
  std::map<AppState, std::vector<std::function<void()>>> awaitingActions;
  std::uint64_t generation = 1;
};

SharedState& Shared() {
  static SharedState state;
  return state;
}

// Created on first request, so callers can subscribe before an application exists. ResetForTests
// leaves it null and the next request makes a new one.
Ref<Promise<>>& TheInitPromise() {
  Ref<Promise<>>& promise = Shared().initPromise;
  if (!promise) promise = Promise<>::Create();
  return promise;
}

std::string ImplementationName(const ModuleLink& link) {
  return ModuleLinkResolver::ShortName(ModuleLinkResolver::ImplementationType(link));
}

std::string InterfaceName(const ModuleLink& link) {
  return ModuleLinkResolver::ShortName(ModuleLinkResolver::InterfaceType(link));
}
}  // namespace

// One record per registered module, with two promises that can end differently: when waiting for
// dependencies fails, `creation` resolves with the module while `registryInitPromise` rejects.
struct App<void>::Entry {
  // Settles with the module's initialisation; dependents and later requests for the same link wait
  // on this one.
  Ref<Promise<>> registryInitPromise;
  /// The promise of the module's creation, handed to whoever asked for the module first.
  Ref<Promise<IModule*>> creation;
  IModule* module = nullptr;
  /// Owns a plain module; empty for a component module (its scene object owns it).
  std::shared_ptr<IModule> owner;
  // The link as first requested. Lookups compare the resolved classes below, not this.
  ModuleLink link;
  /// The classes the link's names stood for when the module was registered.
  const ModuleLinkResolver::TypeEntry* implementation = nullptr;
  const ModuleLinkResolver::TypeEntry* interfaceType = nullptr;
  /// The dependencies the module declared when it was registered.
  std::vector<ModuleLink> dependencies;
};

// One wait for a module's init promise. `followed` is set before either callback runs, so the
// promise's own callbacks and the per-frame check cannot both report an outcome.
struct App<void>::PendingInit {
  Ref<IPromise<>> init;
  bool followed = false;
  std::function<void()> onResolved;
  std::function<void(const Error&)> onRejected;
};

// ---- process-wide state ------------------------------------------------------------------------------------

AppState App<void>::State() { return Shared().state; }

Ref<IPromise<>> App<void>::InitPromise() { return TheInitPromise(); }

// False for a rejected promise as well as for a pending one.
bool App<void>::Initialized() { return TheInitPromise()->CurrentState() == PromiseState::Resolved; }

IApp* App<void>::Core() { return Shared().core; }

std::uint64_t App<void>::Generation() { return Shared().generation; }

// Relies on the numeric order of AppState: a state already reached or passed runs the action at
// once. In that case an exception goes to the caller, while a queued action's exception is logged
// by SetState.
void App<void>::WaitForState(AppState state, std::function<void()> action) {
  if (static_cast<std::int32_t>(Shared().state) >= static_cast<std::int32_t>(state)) {
    action();
    return;
  }
  // SetState runs only the list stored under the exact state it is given, so a state that is
  // passed over keeps its actions queued.
  Shared().awaitingActions[state].push_back(std::move(action));
}

// The new state is stored before the actions run, so an action that waits for the same state again
// is called immediately instead of being queued.
void App<void>::SetState(AppState state) {
  Shared().state = state;
  auto found = Shared().awaitingActions.find(state);
  if (found == Shared().awaitingActions.end()) return;
  // Taken out of the map before running, because an action may call WaitForState or SetState and
  // change the map under the loop.
  std::vector<std::function<void()>> actions = std::move(found->second);
  Shared().awaitingActions.erase(found);
  for (auto& action : actions) {
    // Caught one by one, so an action that throws does not stop those behind it.
    try {
      if (action) action();
    } catch (...) {
      engine::Log::Exception(std::current_exception());
    }
  }
}

// Forgets the current application without destroying it, and drops queued actions without running
// them.
void App<void>::ResetForTests() {
  SharedState& shared = Shared();
  shared.state = AppState::Loading;
  shared.initPromise = nullptr;
  shared.core = nullptr;
  shared.awaitingActions.clear();
  ++shared.generation;
}

void App<void>::MakeCurrent(App* app) { Shared().core = app; }

// Clears the current application only if it is still this one, so a newer one stays in place. The
// fresh promise lets the next start be awaited even though the old promise may have settled; the
// state stays as it was until the next constructor.
void App<void>::Retire(App* app) {
  if (Shared().core == app) Shared().core = nullptr;
  ++Shared().generation;
  Shared().initPromise = Promise<>::Create();
}

// ---- life ------------------------------------------------------------------------------------------------

App<void>::App() {
  // The latest application constructed becomes the current one. The state is written directly, not
  // through SetState, so no queued actions run here.
  Shared().core = this;
  Shared().state = AppState::Loading;
}

App<void>::~App() {
  // Ended first, so promise callbacks that arrive from here on return before they touch this
  // object.
  alive.End();
  // The frame hook captures `this` and must not outlive it. The engine may already be gone, in
  // which case there is nothing to remove it from.
  if (pendingInitsHook != 0 && engine::Engine::HasCurrent())
    engine::Engine::Current().RemoveFrameHook(engine::FrameHookToken{pendingInitsHook});
  if (Shared().core == this) Shared().core = nullptr;
}

Ref<IPromise<>> App<void>::Init(IBoot* bootComponent, ILogger* appLogger, IModuleFactory* factory, bool debug) {
  // A second call changes nothing: its arguments are ignored and it gets the shared promise.
  if (initialializingStarted) return InitPromise();
  debugMode = debug;
  moduleFactory = factory;
  boot = bootComponent;
  logger = appLogger;
  initialializingStarted = true;

  // The process-wide services every module relies on: settlements posted from other threads run in the
  // dispatcher's per-frame processing, and the promise pool starts filled.
  if (engine::Engine::HasCurrent()) Dispatcher::Initialize();
  Promise<>::Init();

  SetState(AppState::Loading);

  // These four are requested before the rest of the manifest. If the factory has no link for one
  // of them, GetModuleLink returns an empty link and CreateModule answers with a rejected promise.
  std::vector<Ref<IPromise<IModule*>>> corePromises;
  corePromises.push_back(CreateModule(GetModuleLink<ITimer>()));
  corePromises.push_back(CreateModule(GetModuleLink<ISerializator>()));
  corePromises.push_back(CreateModule(GetModuleLink<IServerTime>()));
  corePromises.push_back(CreateModule(GetModuleLink<ILocalizationManager>()));

  const LifetimeFlag::Watch living = alive.Watched();
  // Always, not Done: a core module that failed or is missing must not keep the remaining modules
  // from being started.
  Promise<>::All(corePromises)->Always([this, living] {
    if (!living.IsAlive()) return;
    SetState(AppState::CoreModulesInitialized);
    Ref<IPromise<>> modulesReady = InitModules();
    modulesReady->Done([this, living] {
      if (!living.IsAlive()) return;
      // Actions waiting for this state run before OnInit.
      SetState(AppState::ModulesInitialized);
      OnInit();
    });
    // AbandonStart ends `alive` before it rejects this promise, so an unload is not logged here as
    // an error.
    modulesReady->Catch([this, living](const Error& error) {
      if (living.IsAlive()) logger->LogException(error);
    });
  });
  return InitPromise();
}

Ref<IPromise<>> App<void>::InitModules() {
  Ref<Promise<>> initPromise = TheInitPromise();
  const std::vector<ModuleLink> links = FactoryLinks().links;
  std::vector<Ref<IPromise<IModule*>>> promises;
  promises.reserve(links.size());
  // Core modules that also appear in the manifest are found by CreateModule as registered entries
  // and are not created twice.
  for (const ModuleLink& link : links) promises.push_back(CreateModule(link));

  // With no links the countdown below would never reach zero, so the promise is resolved here.
  if (promises.empty()) {
    if (initPromise->CurrentState() == PromiseState::Pending) initPromise->Resolve();
    return initPromise;
  }

  struct Countdown {
    std::vector<float> progress;
    std::size_t remaining = 0;
  };
  // Shared by the callbacks, which can run long after this method has returned.
  auto countdown = std::make_shared<Countdown>();
  countdown->progress.assign(promises.size(), 0.0f);
  countdown->remaining = promises.size();
  const LifetimeFlag::Watch living = alive.Watched();

  for (std::size_t i = 0; i < promises.size(); ++i) {
    const std::string linkText = ModuleLinkResolver::ToString(links[i]);
    if (debugMode) logger->Log("Trying to initialize " + linkText);
    // Runs for failed modules too, which is why one failure does not block the start. The sum is
    // taken before this module's slot is filled: four modules report 0, 0.25, 0.5 and 0.75, and
    // the last one then resolves the promise.
    promises[i]->Always([initPromise, countdown, i](IModule*) {
      const float sum = std::accumulate(countdown->progress.begin(), countdown->progress.end(), 0.0f);
      if (initPromise->CurrentState() == PromiseState::Pending)
        initPromise->ReportProgress(sum / static_cast<float>(countdown->progress.size()));
      countdown->progress[i] = 1.0f;
      if (--countdown->remaining == 0 && initPromise->CurrentState() == PromiseState::Pending) initPromise->Resolve();
    });
    promises[i]->Catch([this, living, linkText](const Error& error) {
      if (!living.IsAlive()) return;
      logger->LogError("Cannot initialize module " + linkText + ". Exception was thrown. Skipping...");
      logger->LogException(error);
    });
  }
  return initPromise;
}

// Gives up a start that may be half done: every promise still pending is rejected, so whoever
// waits on it gets an answer.
void App<void>::AbandonStart() {
  alive.End();
  // A module's init promise holds the follower that holds the promise: dropping what the followers hold lets a
  // promise that never settles go with its module.
  for (const auto& pending : pendingInits) {
    // Turns a late settlement into a no-op; without it the callbacks emptied below would be
    // called.
    pending->followed = true;
    pending->init = nullptr;
    pending->onResolved = nullptr;
    pending->onRejected = nullptr;
  }
  pendingInits.clear();

  const Error unloaded = MakeError("The application was unloaded before it finished starting");
  // Generic because the promises differ in type. Null and settled ones are skipped, and a
  // subscriber's exception is logged so that the remaining promises are still rejected.
  auto reject = [&unloaded](const auto& promise) {
    if (!promise || promise->CurrentState() != PromiseState::Pending) return;
    try {
      promise->Reject(unloaded);
    } catch (...) {
      engine::Log::Exception(std::current_exception());
    }
  };
  // The init promise first: a module promise rejected below then no longer counts towards resolving it.
  if (initialializingStarted && Shared().core == this) reject(Shared().initPromise);
  // By index: a callback of whoever waited may still ask this application for a module.
  for (std::size_t i = 0; i < modules.size(); ++i) {
    reject(modules[i]->registryInitPromise);
    reject(modules[i]->creation);
  }
}

// Goes in registration order. A module that throws is logged, so the others are still unloaded and
// the pools still disposed of. The entries themselves stay in `modules`.
void App<void>::UnloadModules() {
  for (const auto& entry : modules) {
    try {
      entry->module->Unload();
    } catch (...) {
      engine::Log::Exception(std::current_exception());
    }
  }
  Pooling::Pool::DisposeAllPools();
}

// ---- creation ------------------------------------------------------------------------------------------------

Ref<IPromise<IModule*>> App<void>::CreateModule(const ModuleLink& link) {
  if (link.IsEmpty()) return Promise<IModule*>::Rejected(MakeError("Module not found!"));

  Ref<Promise<IModule*>> result = Promise<IModule*>::Create();
  Ref<IPromise<>> existingInit;
  IModule* existing = nullptr;
  // A repeated request gets its own promise, tied to the entry's init promise, so it resolves only
  // after initialisation and rejects if that failed.
  if (HasModule(link, existingInit, existing)) {
    existingInit->Done([result, existing] { result->Resolve(existing); });
    existingInit->Catch([result](const Error& error) { result->Reject(error); });
    return result;
  }

  const ModuleLinkResolver::TypeEntry* implementationEntry = ModuleLinkResolver::ImplementationType(link);
  const ModuleLinkResolver::TypeEntry* interfaceEntry = ModuleLinkResolver::InterfaceType(link);
  // Checked only when both classes are known; a link with an unresolved name goes on to the
  // factory.
  if (implementationEntry != nullptr && interfaceEntry != nullptr &&
      !ModuleLinkResolver::Implements(*implementationEntry, *interfaceEntry)) {
    const std::string implementationName = ModuleLinkResolver::ShortName(implementationEntry);
    const std::string interfaceName = ModuleLinkResolver::ShortName(interfaceEntry);
    const std::string message = "Module link \"" + ModuleLinkResolver::ToString(link) + "\" is misconfigured: <b>" +
                                implementationName + "</b> does not implement <b>" + interfaceName +
                                "</b>. Skipping...";
    // Reported once, though the core phase and the manifest walk may both ask for the link.
    const auto [known, added] = misconfiguredLinks.insert_or_assign(interfaceName, implementationName);
    if (added) logger->LogError(message);
    result->Reject(MakeError(message));
    return result;
  }

  std::shared_ptr<IModule> module;
  try {
    module = moduleFactory != nullptr ? moduleFactory->CreateModule(link) : nullptr;
  } catch (...) {
    engine::Log::Exception(std::current_exception());
  }
  // Reached when there is no factory, when it threw and when it returned nothing. No entry is
  // registered, so a later request for the link asks the factory again.
  if (!module) {
    const std::string implementation = ImplementationName(link);
    const std::string interfaceName = InterfaceName(link);
    logger->Log("Cannot create module of type < b >" + implementation + "</ b > that implements < b >" + interfaceName +
                "</ b >.");
    result->Reject(MakeError("Cannot create module of type <b>" + implementation + "</b> that implements <b>" +
                             interfaceName + "</b>."));
    return result;
  }

  // An exception is held back until the entry exists. The failed module is then still registered,
  // so HasFailed can report it, later requests are rejected and UnloadModules reaches it.
  Error setUpError;
  try {
    module->SetUp(this);
  } catch (...) {
    setUpError = std::current_exception();
  }

  auto entry = std::make_unique<Entry>();
  entry->registryInitPromise = Promise<>::Create();
  entry->module = module.get();
  entry->owner = module;
  entry->link = link;
  entry->implementation = implementationEntry;
  entry->interfaceType = interfaceEntry;
  entry->creation = result;
  // The entry lives on the heap, so this reference stays valid when nested CreateModule calls grow
  // `modules`.
  Entry& registered = *entry;
  modules.push_back(std::move(entry));

  if (setUpError) {
    registered.registryInitPromise->Reject(setUpError);
    result->Reject(setUpError);
    return result;
  }
  // The entry must be registered by now: a dependency that depends back on this module has to find
  // it, or it would create a second one.
  WaitForDependencies(registered, result);
  return result;
}

void App<void>::WaitForDependencies(Entry& entry, const Ref<Promise<IModule*>>& result) {
  IModule* module = entry.module;
  const ModuleLink link = entry.link;
  const Ref<Promise<>> registryInit = entry.registryInitPromise;
  const LifetimeFlag::Watch living = alive.Watched();

  try {
    // Stored on the entry before any dependency is created, because WaitsFor reads the lists from
    // there to detect cycles.
    entry.dependencies = module->GetDependencies();
  } catch (...) {
    const Error error = std::current_exception();
    registryInit->Reject(error);
    result->Reject(error);
    return;
  }

  std::vector<Ref<IPromise<>>> waits;
  // Walks a copy, so the list cannot change under the loop while nested creations run other
  // modules' code.
  for (const ModuleLink& dependency : std::vector<ModuleLink>(entry.dependencies)) {
    Ref<IPromise<>> dependencyInit;
    IModule* dependencyModule = nullptr;
    if (HasModule(dependency, dependencyInit, dependencyModule)) {
      // If A needs B and B needs A, A is registered first and creates B. B then finds A,
      // WaitsFor(A, B) is true, and B starts without waiting for A; otherwise each would wait for
      // the other forever.
      if (WaitsFor(dependency, link)) {
        logger->LogError("Circular dependency detected: " + ImplementationName(dependency) + " and " +
                         ImplementationName(link) + " depend on each other");
        continue;
      }
      waits.push_back(dependencyInit);
    } else if (!dependency.IsEmpty()) {
      // Stands in for a dependency created here. It resolves on failure too, after logging, so the
      // module that asked is still initialised.
      Ref<Promise<>> settled = Promise<>::Create();
      waits.push_back(settled);
      Ref<IPromise<IModule*>> creation = CreateModule(dependency);
      creation->Done([this, living, settled](IModule* created) {
        if (!living.IsAlive()) return;
        Ref<IPromise<>> init;
        try {
          // InitializeModule may already have called Init on this module, so an Init must accept a
          // further call and return a promise that can be followed.
          init = created->Init();
        } catch (...) {
          logger->LogException(std::current_exception());
          settled->Resolve();
          return;
        }
        FollowInit(
            init, [settled] { settled->Resolve(); },
            [this, settled](const Error& error) {
              logger->LogException(error);
              settled->Resolve();
            });
      });
      creation->Catch([this, living, settled, dependency, link](const Error& error) {
        if (!living.IsAlive()) return;
        logger->LogException(error);
        logger->LogError("Cannot resolve dependency " + ModuleLinkResolver::ToString(dependency) + " for module " +
                         ModuleLinkResolver::ToString(link));
        settled->Resolve();
      });
    } else {
      logger->Log("Cannot resolve dependency for module: " + ModuleLinkResolver::ToString(link) +
                  ". Cannot find dependency!");
    }
  }

  Ref<IPromise<>> all = Promise<>::All(waits);
  all->Done([this, living, module, link, registryInit, result] {
    if (living.IsAlive()) InitializeModule(module, link, registryInit, result);
  });
  all->Catch([this, living, module, link, registryInit, result](const Error& error) {
    if (!living.IsAlive()) return;
    logger->LogException(error);
    logger->LogError("Cannot resolve dependencies for module " + ModuleLinkResolver::ToString(link));
    // Whoever requested the module receives it although its Init was never called; HasFailed tells
    // the difference once the promise below is rejected.
    result->Resolve(module);
    // Not initialised: whoever waits for this module proceeds as after a failed dependency.
    registryInit->Reject(error);
  });
}

// Runs the module's Init once its dependencies have settled, and settles both promises of the
// entry with the outcome.
void App<void>::InitializeModule(IModule* module, const ModuleLink& link, const Ref<Promise<>>& registryInit,
                                 const Ref<Promise<IModule*>>& result) {
  const LifetimeFlag::Watch living = alive.Watched();
  // Shared by an Init that throws and one whose promise rejects, so both end the same way.
  auto failed = [this, living, link, registryInit, result](const Error& error) {
    if (!living.IsAlive()) return;
    logger->LogException(error);
    registryInit->Reject(error);
    logger->LogError("Cannot resolve dependencies for module " + ModuleLinkResolver::ToString(link));
    result->Reject(error);
  };

  Ref<IPromise<>> init;
  try {
    init = module->Init();
  } catch (...) {
    failed(std::current_exception());
    return;
  }
  FollowInit(
      init,
      [this, living, module, registryInit, result] {
        if (!living.IsAlive()) return;
        result->ReportProgress(1.0f);
        // The first requester hears of the module before its dependents and later requesters, who
        // wait on `registryInit`.
        result->Resolve(module);
        registryInit->Resolve();
        if (debugMode) logger->Log(ModuleLinkResolver::TypeName(std::type_index(typeid(*module))) + " initialized");
      },
      failed);
}

// Calls one of the two callbacks at most once, directly if the promise has already settled.
void App<void>::FollowInit(const Ref<IPromise<>>& init, std::function<void()> onResolved,
                           std::function<void(const Error&)> onRejected) {
  auto pending = std::make_shared<PendingInit>();
  pending->init = init;
  pending->onResolved = std::move(onResolved);
  pending->onRejected = std::move(onRejected);
  init->Done([pending] {
    // The exchange returns the old value, so true means that the outcome has been handled or
    // abandoned.
    if (std::exchange(pending->followed, true)) return;
    pending->onResolved();
  });
  init->Catch([pending](const Error& error) {
    if (std::exchange(pending->followed, true)) return;
    pending->onRejected(error);
  });
  if (pending->followed) return;
  // Settled later: if an earlier subscriber (the module's OnInit) throws while the promise settles, this
  // subscription never runs; the frame check below notices the settled promise and fails the module.
  pendingInits.push_back(pending);
  // One hook serves all waits, and 0 means none is installed. Without an engine there are no
  // frames, so this check does not run.
  if (pendingInitsHook == 0 && engine::Engine::HasCurrent())
    pendingInitsHook =
        engine::Engine::Current().AddFrameHook(engine::FramePhase::Layout, [this] { CheckPendingInits(); }).id;
}

// Finds promises that settled without their followers being told. Such a module is treated as
// failed even if its promise resolved.
void App<void>::CheckPendingInits() {
  // Collected first and reported afterwards, because a callback may start another wait and add to
  // `pendingInits` while it is being filtered.
  std::vector<std::shared_ptr<PendingInit>> cutShort;
  std::erase_if(pendingInits, [&cutShort](const std::shared_ptr<PendingInit>& pending) {
    if (pending->followed) return true;
    if (pending->init->CurrentState() == PromiseState::Pending) return false;
    cutShort.push_back(pending);
    return true;
  });
  for (const auto& pending : cutShort) {
    pending->followed = true;
    pending->onRejected(MakeError("An exception was thrown while the module initialised"));
  }
}

// ---- lookups ---------------------------------------------------------------------------------------------------

App<void>::Entry* App<void>::FindEntry(const ModuleLink& link) {
  if (link.IsEmpty()) return nullptr;
  const auto* implementation = ModuleLinkResolver::ImplementationType(link);
  const auto* interfaceEntry = ModuleLinkResolver::InterfaceType(link);
  // Compares resolved classes, so links spelled differently match if they stand for the same
  // implementation and interface.
  for (const auto& entry : modules) {
    if (entry->implementation == implementation && entry->interfaceType == interfaceEntry) return entry.get();
  }
  return nullptr;
}

// True means registered, not ready: the promise may be pending or rejected. Both outputs are set
// to null when nothing is found.
bool App<void>::HasModule(const ModuleLink& link, Ref<IPromise<>>& initPromise, IModule*& module) {
  Entry* entry = FindEntry(link);
  if (entry == nullptr) {
    initPromise = nullptr;
    module = nullptr;
    return false;
  }
  initPromise = entry->registryInitPromise;
  module = entry->module;
  return true;
}

// Searches the declared dependencies depth first. With A needing B and B needing C, WaitsFor(A, C)
// visits A, pushes B, finds C in B's list and returns true.
bool App<void>::WaitsFor(const ModuleLink& from, const ModuleLink& to) {
  std::set<const Entry*> visited;
  std::vector<const Entry*> stack;
  if (const Entry* start = FindEntry(from)) stack.push_back(start);
  while (!stack.empty()) {
    const Entry* current = stack.back();
    stack.pop_back();
    // Without this a cycle among the entries would keep the search running forever.
    if (!visited.insert(current).second) continue;
    for (const ModuleLink& dependency : current->dependencies) {
      // Compared before the lookup, so `to` is found even if it has no entry.
      if (dependency == to) return true;
      if (const Entry* next = FindEntry(dependency)) stack.push_back(next);
    }
  }
  return false;
}

// Returns the module in whatever state it is, including one still waiting or failed.
IModule* App<void>::FindModule(const ModuleLink& link) {
  Entry* entry = FindEntry(link);
  return entry != nullptr ? entry->module : nullptr;
}

IModule* App<void>::FindModule(bool (*isWanted)(IModule*)) {
  for (const auto& entry : modules) {
    if (isWanted(entry->module)) return entry->module;
  }
  return nullptr;
}

// False also for a module that is still pending or not registered here.
bool App<void>::HasFailed(const IModule* module) const {
  for (const auto& entry : modules) {
    if (entry->module == module) return entry->registryInitPromise->CurrentState() == PromiseState::Rejected;
  }
  return false;
}

// In registration order, so a module comes before the dependencies that were created on its
// behalf.
std::vector<IModule*> App<void>::Modules() const {
  std::vector<IModule*> list;
  for (const auto& entry : modules) list.push_back(entry->module);
  return list;
}

const App<void>::LinkList& App<void>::FactoryLinks() {
  static const LinkList none;
  if (moduleFactory == nullptr) return none;
  // Read from the factory once and kept, so links it adds later are not seen.
  if (!factoryLinks) {
    factoryLinks.emplace();
    for (ModuleLink& link : moduleFactory->GetModuleLinks()) {
      // `interfaces` runs parallel to `links`, index for index, and must be filled before the link
      // is moved away.
      factoryLinks->interfaces.push_back(ModuleLinkResolver::InterfaceType(link));
      factoryLinks->links.push_back(std::move(link));
    }
  }
  return *factoryLinks;
}

// The first link whose interface matches wins. Links with an unresolved interface are passed over.
ModuleLink App<void>::GetModuleLink(std::type_index type) {
  const LinkList& known = FactoryLinks();
  for (std::size_t i = 0; i < known.links.size(); ++i) {
    const auto* interfaceEntry = known.interfaces[i];
    if (interfaceEntry != nullptr && interfaceEntry->Type() == type) return known.links[i];
  }
  logger->LogWarning("Core Link of type " + ModuleLinkResolver::TypeName(type) + " not found");
  return ModuleLink();
}

void App<void>::OnModuleNotReady(const std::string& typeName) {
  // A misconfigured link would never become ready, so it gets its own message instead of the
  // advice to declare a dependency.
  if (const auto found = misconfiguredLinks.find(typeName); found != misconfiguredLinks.end()) {
    logger->LogError("Cannot get module <b>" + typeName + "</b>! Its manifest link names <b>" + found->second +
                     "</b>, which does not implement it");
    return;
  }
  logger->LogError("Cannot get module <b>" + typeName +
                   "</b>! Not ready yet. Consider adding a dependency to calling module");
}

ISerializator* App<void>::Serializator() { return CachedCore(serializator); }
IResourcesManager* App<void>::ResourcesManager() { return CachedCore(resourcesManager); }
ILocalizationManager* App<void>::Local() { return CachedCore(localizationManager); }
IServerTime* App<void>::ServerTime() { return CachedCore(serverTimeManager); }
INetworkManager* App<void>::Net() { return CachedCore(networkManager); }
ICoroutineManager* App<void>::Coroutine() { return CachedCore(coroutine); }
ITimer* App<void>::Timer() { return CachedCore(timer); }
IWindowsManager* App<void>::WindowsManager() { return CachedCore(windowsManager); }
}  // namespace Corvane::Core
