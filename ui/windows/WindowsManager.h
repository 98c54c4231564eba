#pragma once

#include "core/interfaces/IResourcesManager.h"
#include "core/interfaces/ITopBar.h"
#include "core/interfaces/IWindowsManager.h"
#include "core/modules/BehaviourModule.h"
#include "core/modules/ModuleAttributes.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "packages/tween/Tween.h"
#include "ui/windows/RootCanvas.h"
#include "ui/windows/Window.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Corvane::Windows {
/// Owns every window of the application. At start-up it makes one live instance of each window class from the
/// templates of its resources folder (in lexicographic order of their paths; the first template of a class wins) and
/// keeps them, hidden, for the life of the process. Every request becomes an action on one first-in-first-out queue;
/// an action runs only while no show or hide animation runs, at most one per frame from the per-frame update, and at
/// once inside the request when the manager is idle. Shown windows form a stack: a full-screen window covers the
/// windows below it (a covered full-screen window waits in the stack, pop-ups above it are dismissed); a pop-up opens
/// over the current top. The top bar comes and goes with the full-screen windows that ask for it. The back key and
/// each window's close button close the top window. Show and hide animations scale and fade a container of the
/// root canvas on unscaled time. Main thread only.
class WindowsManager : public Core::BehaviourModule, public Core::IWindowsManager {
  ENGINE_TYPE(WindowsManager)

  using DependsOnModules = Core::ModuleList<Core::IResourcesManager>;
  static constexpr bool defaultModule = true;

  WindowsManager();

  // IWindowsManager.
  Core::IWindow* ShowWindow(std::type_index windowType, ArgsSetter setArgs) override;
  Core::Ref<Core::IBasePromise> ShowWindowForResult(std::type_index windowType, ArgsSetter setArgs) override;
  Core::IWindow* HideWindow(std::type_index windowType) override;
  Core::IWindow* GetTopWindow() override;
  Core::IWindow* GetWindow(std::type_index windowType) override;
  Core::IWindow* GetBottomWindow() override;
  std::vector<Core::IWindow*> GetWindowStack() override;
  void HideTopFullScreenWindow() override;
  void HideAll() override;
  void SetStack(std::vector<Core::IWindow*> windows) override;
  void SetStack(std::vector<std::type_index> windowTypes) override;
  bool IsShowingAnimation() override;
  void SetTopBarShown(bool visible) override;
  Core::IRootCanvas* GetRootCanvas(Core::CanvasType type) override;
  using IWindowsManager::GetWindow;
  using IWindowsManager::Hide;
  using IWindowsManager::SetStack;
  using IWindowsManager::Show;

  /// Queues showing the window (a full-screen or a pop-up show) and processes the queue. Null is an error.
  void Show(Window* window);
  /// Hides a pop-up from any depth of the stack, or a full-screen window when, at the time the hide runs, it is the
  /// topmost full-screen window and shown; queued either way.
  void Hide(Window* window);
  /// The close button's action: closes that window.
  void OnBackClick(Window* window);

  /// The root canvas of that type; a default one (with a warning) when there is none.
  RootCanvas* FindCanvas(Core::CanvasType type);
  /// Pending actions.
  std::size_t QueuedActionCount() const { return actionQueue.size(); }

  void Update() override;
  void Describe(engine::FieldVisitor& visitor) override;

 protected:
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  /// One running show or hide animation: its own copy of the windows, the container it moves and what it did with
  /// the top bar.
  struct Animation {
    bool show = false;
    bool running = false;
    std::vector<engine::ObjectRef<Window>> windows;
    engine::ObjectRef<RootCanvas> canvas;
    engine::ObjectRef<engine::RectTransform> container;
    engine::ObjectRef<engine::CanvasGroup> group;
    float progress = 0.0f;
    packages::tween::Tween tween;
    bool topBarShown = false;
    bool topBarHidden = false;
  };

  void Enqueue(std::function<void()> action);
  void ProcessActionQueue();

  // The queued actions.
  void ShowSingle(Window* window);
  void ShowFullScreen(Window* window);
  void HidePopUp(Window* window);
  void HideSingle(Window* window);
  void HideFullScreen(Window* window);
  void HideTopFullScreen();
  void HideEverything();
  void ReplaceStack(const std::vector<Window*>& windows);
  void ShowCurrentStack();

  /// Pops the pop-ups above the topmost full-screen window into `into`.
  void PopPopUps(std::vector<Window*>& into);
  Window* TopmostFullScreen() const;
  bool InStack(const Window* window) const;
  void RemoveFromStack(const Window* window);
  bool StackHasFullScreen() const;
  /// Settles the results of windows that left the stack while already hidden (covered full-screen windows).
  void SettleLeftBehind(const std::vector<Window*>& before);

  void StartShowAnimation(const std::vector<Window*>& list);
  /// `takesTopBar`: the hide empties the screen, so a shown top bar fades out with it.
  void StartHideAnimation(const std::vector<Window*>& list, bool takesTopBar = false);
  void StartAnimation(Animation& animation, const std::vector<Window*>& list, bool takesTopBar);
  void ApplyAnimation(Animation& animation, float t);
  void FinishAnimation(Animation& animation);
  /// The top bar, or null.
  Core::ITopBar* TopBar() const;
  void ResetTopBarPos();
  void MoveTopBarInto(engine::RectTransform* container);

  Window* Resolve(std::type_index windowType);
  std::string ClassName(std::type_index type) const;
  void LoadWindows();

  // Set on the module's object.
  std::string windowsResourcesFolder = "Windows";
  engine::AnimationCurve animationScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::AnimationCurve animationAlphaCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::ObjectRef<engine::GameObject> topBarObject;
  float animationDuration = 0.5f;

  std::vector<engine::ObjectRef<Window>> windowStack;  // back is the top
  std::vector<std::shared_ptr<engine::Template>> allWindows;
  std::vector<engine::ObjectRef<Window>> windowInstances;  // in registration order
  std::unordered_map<std::type_index, std::size_t> instanceIndex;
  std::vector<Window*> windowBuffer;  // scratch of the running action, empty between actions
  bool runningAction = false;
  Animation showAnimation;
  Animation hideAnimation;
  engine::ObjectRef<engine::Component> topBarComponent;  // the component that implements ITopBar
  std::deque<std::function<void()>> actionQueue;
  engine::Vector3 topBarStartPos;
  engine::ObjectRef<engine::Transform> topBarParent;
  std::vector<engine::ObjectRef<RootCanvas>> canvases;
};
}  // namespace Corvane::Windows
