/*
 * Builds a whole application around the shipped windows for each test and takes it down again. The
 * constructor prepares the process-wide state: types, preferences, resource root and dispatcher.
 * `Boot` then links the modules, creates the application and finds the window manager, so it must
 * run before any helper that uses the manager, the tracker or the clock. Tests show a window
 * through `manager`, let it `Settle`, and reach into it by node path. `TearDown` clears the shared
 * state so that the next test starts anew.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "../LinkFactory.h"
#include "ScriptedOfferWall.h"
#include "ScriptedTracker.h"
#include "core/CoreTypes.h"
#include "core/app/App.h"
#include "core/app/CoreModuleTypes.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/logging/EngineLogger.h"
#include "core/modules/ModuleLink.h"
#include "core/promises/Promise.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/canvas/Text.h"
#include "engine/core/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "rewards/RewardsTypes.h"
#include "rewards/lottery/Lottery.h"
#include "rewards/sdk/Zentavo.h"
#include "services/ServiceTypes.h"
#include "support/CanvasFixture.h"
#include "ui/UiTypes.h"
#include "ui/windows/WindowsManager.h"

namespace rewards_tests {

/// The application of the progress-window tests.
class ProgressWindowsApp : public Corvane::Core::App<ProgressWindowsApp> {};

/// A headless engine with the game's shipped window manager and windows, an application whose server clock and
/// progress tracker are the test's (`FakeClock`, `ScriptedTracker`), and ways to reach a window's nodes.
class ProgressWindowsFixture : public testing_support::CanvasFixture {
 protected:
  ProgressWindowsFixture() {
    // The dispatcher and the promises keep static state, so what an earlier test left is dropped
    // before the dispatcher is started again.
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Promise<>::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    engine::EngineTypes::Register(registry);
    engine::CanvasTypes::Register(registry);
    Corvane::Core::CoreTypes::Register(registry);
    Corvane::Windows::UiTypes::Register(registry);
    Corvane::ServiceTypes::Register(registry);
    Corvane::RewardsTypes::Register(registry);
    using Corvane::Core::CoreModuleTypes;
    // The name given here is what a module link refers to, so it must match the implementation
    // name used in `Boot`.
    CoreModuleTypes::RegisterModule<FakeClock, Corvane::Core::Module, Corvane::Core::IServerTime>(registry,
                                                                                                  "FakeClock");
    CoreModuleTypes::RegisterModule<ScriptedTracker, Corvane::Core::Module, Corvane::Core::IProgressTracker>(
        registry, "ScriptedTracker");
    CoreModuleTypes::RegisterModule<ScriptedOfferWall, Corvane::Core::Module, Corvane::Core::ICustomOfferWall>(
        registry, "ScriptedOfferWall");
    // The current registry is a pointer to this fixture's member, which is why `TearDown` sets it
    // back to null.
    engine::TypeRegistry::SetCurrent(&registry);
    // The preferences live in a database file under the test platform's data path, and not in the
    // player's own store.
    store = std::make_unique<engine::KeyValueStore>(std::filesystem::path(Platform().PersistentDataPath()) /
                                                    "prefs.sqlite");
    engine::PlayerPrefs::SetCurrent(store.get());
    // The windows are loaded from the source tree's assets, so the tests see the shipped layouts
    // and texts.
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    Corvane::Core::App<>::ResetForTests();
    // The shipped fortune wheel starts the lotteries, and with them the SDK's own application, once this one is up;
    // here they never start, so the application stays the test's.
    ZentavoSDK::Lottery::Lottery::SetSdkStart([](const std::function<void()>&) {});
  }

  void TearDown() override {
    ZentavoSDK::Zentavo::ResetForTests();
    ZentavoSDK::Lottery::Lottery::ResetForTests();
    // The application goes first, while the engine, the preferences and the types that its modules
    // use still exist. It also holds pointers to the fixture's logger and link factory.
    ProgressWindowsApp::Unload();
    Corvane::Core::App<>::ResetForTests();
    CanvasFixture::TearDown();
    // The global pointer is cleared before the store it points to is destroyed.
    engine::PlayerPrefs::ResetForTests();
    store.reset();
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
    Corvane::Core::Dispatcher::ResetForTests();
  }

  /// Starts the application; `withTracker` false leaves the progress tracker out, `withOfferWall` adds an in-app
  /// offer wall (`ScriptedOfferWall`).
  void Boot(bool withTracker = true, bool withOfferWall = false) {
    // This link is built separately because it also needs a behaviour path, which the other links
    // do without.
    Corvane::Core::ModuleLink windows = Link("WindowsManager", "IWindowsManager");
    windows.behaviourLink.Path = "Modules/WindowsManager";
    // Each link pairs an implementation with the interface it serves; the server time is answered
    // by `FakeClock` in place of the shipped clock.
    factory.links = {Link("CoroutineManager", "ICoroutineManager"),       Link("CoroutineTimer", "ITimer"),
                     Link("JsonSerializator", "ISerializator"),           Link("FakeClock", "IServerTime"),
                     Link("LocalizationManager", "ILocalizationManager"), Link("NetworkManager", "INetworkManager"),
                     Link("ResourcesManager", "IResourcesManager"),       windows};
    if (withTracker) factory.links.push_back(Link("ScriptedTracker", "IProgressTracker"));
    if (withOfferWall) factory.links.push_back(Link("ScriptedOfferWall", "ICustomOfferWall"));
    ProgressWindowsApp::Create(nullptr, &logger, &factory, false);
    // One frame runs before the manager is asked for, to let the new application start up.
    Step();
    // The core returns the interface; the tests need the concrete class for its queue and
    // animation state, and the cast gives null if another implementation was linked.
    manager = dynamic_cast<Corvane::Windows::WindowsManager*>(Corvane::Core::App<>::Core()->WindowsManager());
    ASSERT_NE(manager.Get(), nullptr);
  }

  static Corvane::Core::ModuleLink Link(std::string implementation, std::string interfaceName) {
    Corvane::Core::ModuleLink link;
    link.implementationType = std::move(implementation);
    link.interfaceType = std::move(interfaceName);
    return link;
  }

  /// Runs frames until no window animation runs and the queue is empty.
  void Settle(int limit = 600) {
    // Both conditions count, since an action can still wait in the queue while nothing is
    // animating. After `limit` frames the loop gives up and returns, so a window that never comes
    // to rest shows up in the test's next check and not as a hang.
    for (int frames = 0; (manager->IsShowingAnimation() || manager->QueuedActionCount() > 0) && frames < limit;
         ++frames)
      Step();
  }

  template <class W>
  W* Get() {
    // Tests also use this for windows that are hidden or not shown yet, such as the pop-up.
    return manager->GetWindow<W>();
  }
  /// The node `inside` the window W.
  template <class W>
  engine::GameObject* NodeIn(const std::string& inside) {
    // Gives null when the window has no such node, while the window itself has to exist.
    engine::Transform* node = Get<W>()->GetTransform()->Find(inside);
    return node != nullptr ? node->GetGameObject() : nullptr;
  }
  /// The screen path of the node `inside` the window W, for `Tap`.
  template <class W>
  std::string PathIn(const std::string& inside) {
    std::string path;
    // Climbs from the window to the root and puts each parent's name in front. For a window "W"
    // under a root "Canvas" the path grows from "W" to "Canvas/W", and with "Panel/Tabs" inside
    // the result is "Canvas/W/Panel/Tabs".
    for (engine::Transform* t = Get<W>()->GetTransform(); t != nullptr; t = t->Parent())
      path = path.empty() ? t->GetGameObject()->Name() : t->GetGameObject()->Name() + "/" + path;
    return path + "/" + inside;
  }
  // The node must exist and carry a text component, as neither is checked.
  static std::string TextAt(engine::GameObject* root, const std::string& path) {
    return root->GetTransform()->Find(path)->GetGameObject()->GetComponent<engine::Text>()->ParsedText();
  }
  // Takes hidden parents into account, unlike `ActiveSelf`, so a part on a page that is not open
  // counts as not shown.
  static bool ShownAt(engine::GameObject* root, const std::string& path) {
    return root->GetTransform()->Find(path)->GetGameObject()->ActiveInHierarchy();
  }

  // Valid only after a `Boot` that links the tracker; without one `current` is null.
  ScriptedTracker& Tracker() { return *ScriptedTracker::current; }
  FakeClock& Clock() { return *FakeClock::current; }

  engine::TypeRegistry registry;
  std::unique_ptr<engine::KeyValueStore> store;
  LinkFactory factory;
  Corvane::Core::EngineLogger logger;
  // Set by `Boot`; `Settle` and the window helpers go through it.
  engine::ObjectRef<Corvane::Windows::WindowsManager> manager;
};

}  // namespace rewards_tests
