#pragma once

#include "core/app/App.h"
#include "core/app/TypeName.h"
#include "core/boot/IBoot.h"
#include "core/interfaces/ILogger.h"
#include "core/interfaces/ITimer.h"
#include "core/logging/EngineLogger.h"
#include "core/manifest/BaseModuleManifest.h"
#include "core/manifest/BootConfig.h"
#include "core/promises/Promise.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/diagnostics/Log.h"
#include "engine/events/Event.h"

#include <memory>

namespace Corvane::Core {
template <class TApp = void>
class AppBoot;

/// The entry point of an application: `AppBoot<>::BootUp<TBoot>()` starts the boot component `TBoot` (an
/// `AppBoot<TApp>`), which creates the application.
template <>
class AppBoot<void> : public engine::Behaviour {
 public:
  /// Creates a scene object named after TBoot and attaches a TBoot, whose creation step creates the
  /// application. The promise resolves when the boot raises OnInitialized, or at once when the application is
  /// already initialised; it rejects when the boot's set-up is invalid or the boot configuration is missing, and
  /// when the application is unloaded before it finished starting (unless the boot restarts it).
  template <class TBoot>
  static Ref<IPromise<>> BootUp() {
    Ref<Promise<>> bootPromise = Promise<>::Create();
    engine::GameObject* object = engine::GameObject::Create(ShortTypeName<TBoot>());
    TBoot* boot = object->AddComponent<TBoot>();
    if (boot->BootError()) {
      bootPromise->Reject(boot->BootError());
      return bootPromise;
    }
    boot->OnInitialized().Subscribe([bootPromise] {
      if (bootPromise->CurrentState() == PromiseState::Pending) bootPromise->Resolve();
    });
    engine::ObjectRef<AppBoot> watched(boot);
    App<>::InitPromise()->Catch([bootPromise, watched](const Error& error) {
      if (watched && watched->restarting) return;
      if (bootPromise->CurrentState() == PromiseState::Pending) bootPromise->Reject(error);
    });
    if (App<>::Initialized() && bootPromise->CurrentState() == PromiseState::Pending) bootPromise->Resolve();
    return bootPromise;
  }

  /// Why the creation step stopped (an invalid set-up, a missing boot configuration); empty when it did not.
  const Error& BootError() const { return bootError; }

 protected:
  AppBoot() = default;

  Error bootError;
  /// The boot is unloading its application to start it again: the boot promise waits for the new one.
  bool restarting = false;
};

/// The boot component of the application class TApp: it checks its set-up, makes its object persistent and
/// creates the application from the boot configuration's manifest; then it turns the engine's pause, resume,
/// focus and quit notifications into events (ignored while the application is not initialised) and can restart
/// the application. Main thread only.
template <class TApp>
class AppBoot : public AppBoot<void>, public IBoot {
 public:
  void IgnoreNextPauseEvent() override {
    ignoreNextPauseEvent = true;
    if (ITimer* timer = Timer()) {
      engine::ObjectRef<AppBoot> self(this);
      timer->WaitFor(1.0f)->Done([self] {
        if (self) self->ignoreNextPauseEvent = false;
      });
    }
  }

  Ref<IPromise<>> Restart() override {
    Ref<Promise<>> result = Promise<>::Create();
    StartCoroutine(RestartRoutine(result));
    return result;
  }

  engine::Event<>& OnPaused() override { return onPaused; }
  engine::Event<>& OnResumed() override { return onResumed; }
  engine::Event<>& OnInitialized() override { return onInitialized; }
  engine::Event<bool>& OnFocused() override { return onFocused; }

  bool IgnoresNextPauseEvent() const { return ignoreNextPauseEvent; }
  bool DebugMode() const { return debugMode; }
  void SetDebugMode(bool value) { debugMode = value; }

  /// The creation step (inside the attach).
  void Awake() override {
    try {
      if (!IsSetUpValid()) {
        engine::Log::Error("Setup is invalid.");
        bootError = MakeError("Setup is invalid.");
        return;
      }
    } catch (...) {
      bootError = std::current_exception();
      engine::Log::Exception(bootError);
      return;
    }
    GetTransform()->SetParent(nullptr);
    engine::Object::DontDestroyOnLoad(GetGameObject());
    OnAppWillBoot();
    engine::ObjectRef<AppBoot> self(this);
    App<>::InitPromise()->Progress([self](float progress) {
      if (self) self->OnLoadingProgressChanged(progress);
    });
    // An application unloaded before it finished starting rejects its init promise: it never was initialised.
    App<TApp>::Create(this, GetLogger(), Manifest(), debugMode)->Done([self] {
      if (!self) return;
      self->onInitialized.Raise();
      self->OnAppInitialized();
    });
  }

  void OnApplicationPause(bool paused) override {
    if (!App<>::Initialized()) return;
    if (paused) {
      if (ignoreNextPauseEvent) return;
      onPaused.Raise();
      OnAppPaused();
      return;
    }
    ITimer* timer = Timer();
    if (timer == nullptr) return;
    engine::ObjectRef<AppBoot> self(this);
    if (!ignoreNextPauseEvent) {
      timer->WaitForNextFrame()->Done([self] {
        if (!self) return;
        self->onResumed.Raise();
        self->OnAppResumed();
      });
    }
    timer->WaitForNextFrame()->Done([self] {
      if (self) self->ignoreNextPauseEvent = false;
    });
  }

  void OnApplicationFocus(bool focused) override {
    if (!App<>::Initialized()) return;
    if (!focused) {
      OnAppFocusChanged(false);
      onFocused.Raise(false);
      return;
    }
    if (ITimer* timer = Timer()) {
      engine::ObjectRef<AppBoot> self(this);
      timer->WaitForNextFrame()->Done([self] {
        if (!self) return;
        self->onFocused.Raise(true);
        self->OnAppFocusChanged(true);
      });
    }
  }

  void OnApplicationQuit() override {
    if (!App<>::Initialized()) return;
    onPaused.Raise();
    OnAppPaused();
  }

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("debugMode", debugMode);
  }

 protected:
  /// A module manifest is configured: the boot configuration's link has a value. Otherwise logs
  /// "ModuleManifest not found: " with the link's text. Throws when the boot configuration is missing.
  virtual bool IsSetUpValid() {
    const std::shared_ptr<BootConfig> config = BootConfig::Main();
    if (config->modulesManifest.HasValue()) return true;
    engine::Log::Error("ModuleManifest not found: " + config->modulesManifest.ToString());
    return false;
  }

  /// The first logger component on the boot's object, else an engine logger.
  virtual ILogger* GetLogger() {
    if (auto* own = GetGameObject()->template GetComponent<ILogger>()) return own;
    if (!fallbackLogger) fallbackLogger = std::make_unique<EngineLogger>();
    return fallbackLogger.get();
  }

  virtual void OnAppWillBoot() {}
  virtual void OnAppInitialized() {}
  virtual void OnAppPaused() {}
  virtual void OnAppResumed() {}
  virtual void OnAppFocusChanged(bool /*focused*/) {}
  virtual void OnAppWillBeRestarted() {}
  virtual void OnLoadingProgressChanged(float /*progress*/) {}
  virtual bool IsReadyToRestart() { return true; }

  bool debugMode = false;

 private:
  /// The running application's timer, or null.
  ITimer* Timer() { return App<TApp>::Exists() ? App<TApp>::Main()->Timer() : nullptr; }

  /// The boot configuration's manifest, kept loaded by the boot while the application uses it.
  IModuleFactory* Manifest() {
    manifest = BootConfig::Main()->modulesManifest.Value();
    return manifest.get();
  }

  engine::Routine RestartRoutine(Ref<Promise<>> result) {
    OnAppWillBeRestarted();
    restarting = true;
    App<TApp>::Unload();
    restarting = false;
    while (!IsReadyToRestart()) co_await engine::NextFrame{};
    engine::Resources::UnloadUnusedAssets();
    engine::ObjectRef<AppBoot> self(this);
    App<TApp>::Create(this, GetLogger(), Manifest(), debugMode)->Done([self, result] {
      if (!self) return;
      self->OnAppInitialized();
      self->onInitialized.Raise();
      result->Resolve();
    });
  }

  engine::Event<> onPaused;
  engine::Event<> onResumed;
  engine::Event<> onInitialized;
  engine::Event<bool> onFocused;
  bool ignoreNextPauseEvent = false;
  std::unique_ptr<EngineLogger> fallbackLogger;
  std::shared_ptr<BaseModuleManifest> manifest;
};
}  // namespace Corvane::Core
