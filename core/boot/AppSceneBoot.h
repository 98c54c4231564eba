#pragma once

#include "core/boot/AppBoot.h"
#include "core/interfaces/ILoadingScreen.h"
#include "core/links/SceneLink.h"
#include "core/promises/Promise.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"

namespace Corvane::Core {
/// A boot that shows a loading screen fed with the start-up progress, applies the frame rate and sleep settings,
/// and loads a main scene once the application is initialised, then hides the screen. The engine loads scenes by
/// index only and gives no load operation for a scene by name, so a main scene counts as loaded at once.
template <class TApp>
class AppSceneBoot : public AppBoot<TApp> {
 public:
  void SetMainScene(SceneLink scene) { mainScene = std::move(scene); }
  void SetLoadingScreenWrapper(engine::GameObject* wrapper) { loadingScreenWrapper = wrapper; }
  ILoadingScreen* LoadingScreen() const { return loadingScreen; }

  void Describe(engine::FieldVisitor& visitor) override {
    AppBoot<TApp>::Describe(visitor);
    visitor.Field("mainScene", mainScene);
    visitor.Field("loadingScreenWrapper", loadingScreenWrapper);
    visitor.Field("targetFrameRate", targetFrameRateValue);
    visitor.Field("sleepTimeout", sleepTimeoutValue);
  }

 protected:
  virtual int targetFrameRate() const { return targetFrameRateValue; }
  virtual int sleepTimeout() const { return sleepTimeoutValue; }

  void OnAppWillBoot() override {
    engine::Application::SetTargetFrameRate(targetFrameRate());
    engine::Application::SetSleepTimeout(sleepTimeout());
    if (engine::GameObject* wrapper = loadingScreenWrapper.Get())
      loadingScreen = wrapper->GetComponent<ILoadingScreen>();
    if (loadingScreen != nullptr) loadingScreen->SetVersion(engine::Application::Version());
    ShowLoadingScreen();
    AppBoot<TApp>::OnAppWillBoot();
  }

  void OnLoadingProgressChanged(float progress) override {
    if (loadingScreen != nullptr) loadingScreen->SetLoadProgress(progress);
  }

  void OnAppInitialized() override {
    AppBoot<TApp>::OnAppInitialized();
    engine::ObjectRef<AppSceneBoot> self(this);
    LoadMainScene()->Always([self](const bool&) {
      if (!self) return;
      self->HideLoadingScreen();
      self->OnMainSceneLoaded();
    });
  }

  void OnAppWillBeRestarted() override {
    AppBoot<TApp>::OnAppWillBeRestarted();
    ShowLoadingScreen();
  }

  /// True: unloading the main scene gives no operation to wait for.
  bool IsReadyToRestart() override { return true; }

  /// Resets the screen's progress and shows it; resolved at once without a screen.
  virtual Ref<IPromise<>> ShowLoadingScreen() {
    if (loadingScreen == nullptr) return Promise<>::Resolved();
    loadingScreen->SetLoadProgress(0.0f);
    return loadingScreen->Show();
  }

  virtual void OnMainSceneLoaded() {}

  virtual Ref<IPromise<>> HideLoadingScreen() {
    return loadingScreen != nullptr ? loadingScreen->Hide() : Promise<>::Resolved();
  }

  /// True once the main scene is loaded; at once without one.
  virtual Ref<IPromise<bool>> LoadMainScene() { return Promise<bool>::Resolved(true); }

 private:
  SceneLink mainScene;
  engine::ObjectRef<engine::GameObject> loadingScreenWrapper;
  int targetFrameRateValue = 60;
  int sleepTimeoutValue = engine::Platform::NeverSleep;
  ILoadingScreen* loadingScreen = nullptr;
};
}  // namespace Corvane::Core
