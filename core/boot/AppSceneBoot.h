#pragma once

#include "core/boot/AppBoot.h"
#include "core/interfaces/ILoadingScreen.h"
#include "core/links/SceneLink.h"
#include "core/promises/Promise.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"

#include <memory>

namespace Corvane::Core {
/// A boot that shows a loading screen fed with the start-up progress, applies the frame rate and sleep settings,
/// and loads a main scene (by the name its link gives, beside the loaded scenes) once the application is
/// initialised, then hides the screen. A restart unloads the main scene and waits for that before it boots anew.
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
    if (mainScene.HasValue()) sceneUnloadOperation = engine::SceneManager::UnloadSceneAsync(mainScene.ToString());
    ShowLoadingScreen();
  }

  /// True once the main scene's unloading is done, or when there is none to wait for.
  bool IsReadyToRestart() override { return !sceneUnloadOperation || sceneUnloadOperation->IsDone(); }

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

  /// Resolves with the load's done flag once the main scene is loaded; true at once without a main scene or when
  /// the engine gives no load operation (no scene of that name, which the engine logs).
  virtual Ref<IPromise<bool>> LoadMainScene() {
    if (!mainScene.HasValue()) return Promise<bool>::Resolved(true);
    const std::shared_ptr<engine::AsyncOperation> operation =
        engine::SceneManager::LoadSceneAsync(mainScene.ToString(), engine::LoadSceneMode::Additive);
    if (!operation) return Promise<bool>::Resolved(true);
    Ref<Promise<bool>> loaded = Promise<bool>::Create();
    operation->OnCompleted([loaded](const engine::AsyncOperation& done) { loaded->Resolve(done.IsDone()); });
    return loaded;
  }

 private:
  SceneLink mainScene;
  engine::ObjectRef<engine::GameObject> loadingScreenWrapper;
  int targetFrameRateValue = 60;
  int sleepTimeoutValue = engine::Platform::NeverSleep;
  ILoadingScreen* loadingScreen = nullptr;
  std::shared_ptr<engine::AsyncOperation> sceneUnloadOperation;
};
}  // namespace Corvane::Core
