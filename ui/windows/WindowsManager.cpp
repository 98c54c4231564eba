/*
 * Turns window requests into queued actions that rearrange the window stack and start show or hide
 * animations. A request resolves a class to its single instance, captures it in a weak reference
 * and enqueues a closure; ProcessActionQueue later runs that closure once both animations are
 * idle. The action edits windowStack first and then hands a list of windows to StartAnimation,
 * which parents them into a container that a tween scales and fades. FinishAnimation returns the
 * windows to their canvases, calls the closing hooks and settles unanswered results, judging by
 * what is still on the stack. LoadWindows must have filled the canvases and instances before
 * requests can resolve.
 */
#include "ui/windows/WindowsManager.h"

#include "core/app/App.h"
#include "core/app/TypeName.h"
#include "engine/anim/AnimationJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/core/SafeCall.h"
#include "engine/diagnostics/Log.h"
#include "engine/input/Input.h"
#include "packages/tween/Tweens.h"
#include "ui/windows/IResultWindow.h"

#include <algorithm>
#include <exception>

namespace Corvane::Windows {
namespace {
// A value other than HUD is named "Window". The text serves as the name of a default canvas object
// and in the warning about it.
std::string_view CanvasTypeName(Core::CanvasType type) { return type == Core::CanvasType::HUD ? "HUD" : "Window"; }
}  // namespace

// The flag tells the two Animation members apart for good: ApplyAnimation plays the curves
// forwards when it is set and backwards when it is not.
WindowsManager::WindowsManager() { showAnimation.show = true; }

// ---- Requests -------------------------------------------------------------------------------------------------

Core::IWindow* WindowsManager::ShowWindow(std::type_index windowType, ArgsSetter setArgs) {
  Window* window = Resolve(windowType);
  // The arguments are set at request time, before the show is queued, so a second request made
  // while the first still waits overwrites them for both.
  if (window != nullptr && setArgs) setArgs(*window);
  Show(window);
  return window;
}

// Returns null when the class has no instance, and also when the window does not implement
// IResultWindow; in the second case the window is still shown.
Core::Ref<Core::IBasePromise> WindowsManager::ShowWindowForResult(std::type_index windowType, ArgsSetter setArgs) {
  Window* window = Resolve(windowType);
  if (window == nullptr) {
    Show(nullptr);
    return nullptr;
  }
  Core::Ref<Core::IBasePromise> result;
  if (auto* withResult = dynamic_cast<IResultWindow*>(window)) {
    withResult->CreateNewResultPromise();
    result = withResult->ResultPromise();  // taken now: a hook of the show may ask for the window again
  }
  if (setArgs) setArgs(*window);
  Show(window);
  return result;
}

// The returned window only says that the class was found. The hide may still be queued, or be
// dropped when it runs because the window is not shown.
Core::IWindow* WindowsManager::HideWindow(std::type_index windowType) {
  Window* window = Resolve(windowType);
  if (window != nullptr) Hide(window);
  return window;
}

void WindowsManager::Show(Window* window) {
  if (window == nullptr) {
    engine::Log::Error("Cannot show window! Argument is null");
    return;
  }
  // The action holds a weak reference because the window may be destroyed while it waits; it then
  // does nothing. Full-screen or pop-up is decided when the action runs.
  Enqueue([this, target = engine::ObjectRef<Window>(window)] {
    Window* shown = target.Get();
    if (shown == nullptr) return;
    if (shown->IsFullScreen()) {
      ShowFullScreen(shown);
    } else {
      ShowSingle(shown);
    }
  });
  ProcessActionQueue();
}

// A full-screen hide tries to run at once, while a pop-up hide is only queued and waits for the
// next update or for another request that processes the queue.
void WindowsManager::Hide(Window* window) {
  if (window == nullptr) return;
  const engine::ObjectRef<Window> target(window);
  if (window->IsFullScreen()) {
    Enqueue([this, target] {
      if (Window* hidden = target.Get()) HideFullScreen(hidden);
    });
    ProcessActionQueue();
  } else {
    Enqueue([this, target] {
      if (Window* hidden = target.Get()) HidePopUp(hidden);
    });
  }
}

void WindowsManager::OnBackClick(Window* window) {
  if (window == nullptr) return;
  Hide(window);
  // Hide has already processed the queue for a full-screen window. Calling again for it could
  // start a second waiting action in the same click.
  if (!window->IsFullScreen()) ProcessActionQueue();
}

void WindowsManager::HideTopFullScreenWindow() {
  Enqueue([this] { HideTopFullScreen(); });
  ProcessActionQueue();
}

void WindowsManager::HideAll() {
  Enqueue([this] { HideEverything(); });
  ProcessActionQueue();
}

// The first element becomes the bottom of the stack and the last one the top. Null entries and
// windows of another manager are logged and left out, and the rest still go through.
void WindowsManager::SetStack(std::vector<Core::IWindow*> windows) {
  std::vector<engine::ObjectRef<Window>> stack;
  for (Core::IWindow* element : windows) {
    auto* window = dynamic_cast<Window*>(element);
    if (window == nullptr || window->Manager() != this) {
      engine::Log::Error("Cannot put a window on the stack that this manager does not own");
      continue;
    }
    stack.emplace_back(window);
  }
  Enqueue([this, stack = std::move(stack)] {
    std::vector<Window*> live;
    // References are resolved when the action runs, so windows destroyed while it waited drop out
    // of the new stack.
    for (const auto& ref : stack) {
      if (Window* window = ref.Get()) live.push_back(window);
    }
    ReplaceStack(live);
  });
  ProcessActionQueue();
}

void WindowsManager::SetStack(std::vector<std::type_index> windowTypes) {
  std::vector<Core::IWindow*> windows;
  for (const std::type_index& type : windowTypes) {
    // A class without an instance is logged by Resolve and skipped, leaving the remaining order
    // unchanged.
    if (Window* window = Resolve(type)) windows.push_back(window);
  }
  SetStack(std::move(windows));
}

void WindowsManager::SetTopBarShown(bool visible) {
  // Takes effect immediately, outside the queue, and does nothing without a top bar.
  if (Core::ITopBar* bar = TopBar()) bar->SetIsShown(visible);
}

// ---- Queries --------------------------------------------------------------------------------------------------

Core::IWindow* WindowsManager::GetTopWindow() { return windowStack.empty() ? nullptr : windowStack.back().Get(); }

Core::IWindow* WindowsManager::GetBottomWindow() { return windowStack.empty() ? nullptr : windowStack.front().Get(); }

// Lists the top window first, the reverse of the order SetStack takes: a stack set as A, B, C is
// returned as C, B, A. Destroyed windows are omitted.
std::vector<Core::IWindow*> WindowsManager::GetWindowStack() {
  std::vector<Core::IWindow*> stack;
  stack.reserve(windowStack.size());
  for (auto it = windowStack.rbegin(); it != windowStack.rend(); ++it) {
    if (Window* window = it->Get()) stack.push_back(window);
  }
  return stack;
}

Core::IWindow* WindowsManager::GetWindow(std::type_index windowType) { return Resolve(windowType); }

// Also the gate of the action queue: while either animation runs, ProcessActionQueue starts
// nothing.
bool WindowsManager::IsShowingAnimation() { return showAnimation.running || hideAnimation.running; }

Core::IRootCanvas* WindowsManager::GetRootCanvas(Core::CanvasType type) { return FindCanvas(type); }

// The lookup uses the exact class of the instance, so asking for a base class of a window finds
// nothing. A destroyed instance is reported like an unknown class.
Window* WindowsManager::Resolve(std::type_index windowType) {
  const auto found = instanceIndex.find(windowType);
  if (found != instanceIndex.end()) {
    if (Window* window = windowInstances[found->second].Get()) return window;
  }
  const std::string name = ClassName(windowType);
  engine::Log::Error("Error trying to get window of type " + name + ". Not found! Put window prefab with script " +
                     name + " attached to it inside Resources/" + windowsResourcesFolder);
  return nullptr;
}

std::string WindowsManager::ClassName(std::type_index type) const {
  if (const engine::TypeRegistry* registry = engine::TypeRegistry::CurrentOrNull()) {
    if (const engine::TypeRegistry::Entry* entry = registry->Find(type)) return entry->Name();
  }
  return Core::ShortTypeName(type);
}

// Creates the canvas on first need, so callers may use the result without a null check. The new
// canvas is recorded and found by later calls.
RootCanvas* WindowsManager::FindCanvas(Core::CanvasType type) {
  for (const auto& canvas : canvases) {
    if (RootCanvas* root = canvas.Get(); root != nullptr && root->Type() == type) return root;
  }
  // A canvas of its own at the scene's root, kept across scene loads like the windows that will live on it.
  engine::GameObject* object = engine::GameObject::Create<engine::RectTransform>(std::string(CanvasTypeName(type)));
  engine::Object::DontDestroyOnLoad(object);
  object->AddComponent<engine::Canvas>();
  object->AddComponent<engine::CanvasScaler>();
  auto* root = object->AddComponent<RootCanvas>();
  root->SetType(type);
  canvases.emplace_back(root);
  engine::Log::Warning("Canvas root of type {} not found. Creating default one", CanvasTypeName(type));
  return root;
}

Core::ITopBar* WindowsManager::TopBar() const { return dynamic_cast<Core::ITopBar*>(topBarComponent.Get()); }

// ---- Start-up and frame ---------------------------------------------------------------------------------------

Core::Ref<Core::Promise<>> WindowsManager::GetInitPromise() {
  // Loading is synchronous, so the promise is already resolved when it is returned.
  LoadWindows();
  Core::Ref<Core::Promise<>> promise = Core::Promise<>::Create();
  promise->Resolve();
  return promise;
}

void WindowsManager::LoadWindows() {
  // The canvases come first: the window loop below calls FindCanvas, which would create default
  // canvases for types not yet registered.
  for (RootCanvas* canvas : GetGameObject()->GetComponentsInChildren<RootCanvas>()) {
    canvases.emplace_back(canvas);
    canvas->ApplySafeArea();
  }

  if (engine::GameObject* object = topBarObject.Get()) {
    if (auto* bar = object->GetComponent<Core::ITopBar>()) {
      // ITopBar is not itself a component type, so the cast across gives the component that a weak
      // reference can hold; TopBar casts back the other way.
      topBarComponent = dynamic_cast<engine::Component*>(bar);
      bar->Init();
      // The home position and parent are read after Init and before an animation can move the bar,
      // since ResetTopBarPos restores exactly these values.
      topBarStartPos = object->GetTransform()->LocalPosition();
      topBarParent = object->GetTransform()->Parent();
      bar->SetIsShown(false);
    }
  }

  Core::IResourcesManager* resources = App() != nullptr ? App()->ResourcesManager() : nullptr;
  if (resources != nullptr) {
    resources->LoadAll<engine::Template>(windowsResourcesFolder, allWindows);
  } else {
    allWindows = engine::Resources::LoadAll<engine::Template>(windowsResourcesFolder);
  }

  for (const std::shared_ptr<engine::Template>& windowTemplate : allWindows) {
    engine::GameObject* root = windowTemplate->Root();
    Window* prototype = root != nullptr ? root->GetComponent<Window>() : nullptr;
    if (prototype == nullptr) continue;  // a part that window templates use, not a window
    // typeid of the dereferenced pointer yields the most derived class, so two different window
    // classes get different keys although both are found as Window.
    const std::type_index type(typeid(*prototype));
    const std::string name = root->Name();
    // A class enters the index only after its instance was made and initialized. If the first
    // template of a class fails, a later template of that class is therefore still tried.
    if (instanceIndex.contains(type)) {
      engine::Log::Error("Ignoring window " + name + " of type " + ClassName(type) +
                         ". Already added! Remove the duplicate from Resources/" + windowsResourcesFolder);
      continue;
    }

    engine::GameObject* instance = nullptr;
    try {
      instance = engine::Instantiate(*windowTemplate);
    } catch (const std::exception& error) {
      engine::Log::Exception(error);
      continue;
    }
    instance->SetName(name);
    Window* window = instance->GetComponent<Window>();
    try {
      window->Init(this);
    } catch (...) {
      engine::Log::Exception(std::current_exception());
      engine::Log::Error("Window <b>" + name + "</b> not initialized! Exception was thrown. Ignoring...");
      // The failed instance is switched off and stays out of the index, so requests for its class
      // report that it was not found.
      instance->SetActive(false);
      continue;
    }

    instance->GetTransform()->SetParent(FindCanvas(window->CanvasType())->RectTransform(), true);
    instance->GetTransform()->SetLocalScale(engine::Vector3::one);
    engine::RectTransform* rect = window->RectTransform();
    const auto* templateRect = dynamic_cast<const engine::RectTransform*>(root->GetTransform());
    // Anchored position and size are put back from the template after the change of parent. A
    // full-screen window then has both zeroed, whatever its template says.
    if (rect != nullptr && templateRect != nullptr) {
      rect->SetAnchoredPosition(templateRect->AnchoredPosition());
      rect->SetSizeDelta(templateRect->SizeDelta());
      if (window->IsFullScreen()) {
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
      }
    }
    // Taken on the canvas, so every show puts the window back where its template placed it there.
    window->RememberDefaultPosition();
    window->SetHidden();
    // The index must be taken before the window is appended: with two windows registered, the size
    // is 2, which is the position the third one gets on the next line.
    instanceIndex.emplace(type, windowInstances.size());
    windowInstances.emplace_back(window);
  }

  Core::App<>::InitPromise()->Done([self = engine::ObjectRef<WindowsManager>(this)] {
    WindowsManager* manager = self.Get();
    if (manager == nullptr) return;
    // The loop walks a copy of the list, so a hook that leads to a change of the manager's own
    // list cannot disturb the iteration.
    const std::vector<engine::ObjectRef<Window>> windows = manager->windowInstances;
    for (const auto& ref : windows) {
      if (Window* window = ref.Get())
        engine::SafeCall("Window.OnAppInitialized", [window] { window->OnAppInitialized(); });
    }
  });
}

void WindowsManager::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !windowStack.empty()) {
    Window* top = windowStack.back().Get();
    if (top != nullptr && top->CanBeClosed()) {
      if (top->IsFullScreen()) {
        Hide(top);
      } else {
        // A pop-up leaves the stack at the key press, not when its hide runs. With A full-screen
        // below pop-ups B and C, two presses during an animation close C and then B rather than C
        // twice.
        windowStack.pop_back();
        Enqueue([this, target = engine::ObjectRef<Window>(top)] {
          if (Window* hidden = target.Get()) HideSingle(hidden);
        });
      }
    }
  }
  // Runs at most one waiting action per frame, after the back key has had the chance to add its
  // own.
  ProcessActionQueue();
}

void WindowsManager::Enqueue(std::function<void()> action) { actionQueue.push_back(std::move(action)); }

void WindowsManager::ProcessActionQueue() {
  // A request made inside a running action (a promise settled by it, a hook) waits for the next processing, so the
  // action's scratch list and the stack never change under it.
  if (IsShowingAnimation() || runningAction || actionQueue.empty()) return;
  // The action is taken off the queue before it runs, so requests it makes line up behind the
  // remaining ones.
  std::function<void()> action = std::move(actionQueue.front());
  actionQueue.pop_front();
  runningAction = true;
  engine::SafeCall("WindowsManager action", action);
  // The flag has to be cleared after the call, or no later action would start.
  runningAction = false;
  windowBuffer.clear();
}

// ---- Actions --------------------------------------------------------------------------------------------------

void WindowsManager::ShowSingle(Window* window) {
  // A window that is already shown is left where it is in the stack, and OnStartShowing is not
  // called again for new arguments.
  if (window->IsShown()) return;
  RemoveFromStack(window);
  windowStack.emplace_back(window);
  StartShowAnimation({window});
}

void WindowsManager::ShowFullScreen(Window* window) {
  if (window->IsShown()) return;
  // A covered window comes back to the top rather than standing in the stack twice.
  RemoveFromStack(window);
  windowBuffer.clear();
  // With full-screen A below pop-up B, showing C pops B and leaves A on the stack. Both are
  // hidden, but only B has its result settled at the end, because A is still on the stack.
  PopPopUps(windowBuffer);
  if (!windowStack.empty()) {
    Window* covered = windowStack.back().Get();
    if (covered != nullptr && covered->IsShown()) windowBuffer.push_back(covered);
  }
  // The hide must start before the show: the show checks whether a hide is running to let a top
  // bar that is no longer wanted fade out with it.
  StartHideAnimation(windowBuffer);
  ShowSingle(window);
}

void WindowsManager::HidePopUp(Window* window) {
  if (!window->IsShown()) return;
  // Leaving the stack before the hide ends is what makes FinishAnimation settle the result of the
  // pop-up.
  RemoveFromStack(window);
  StartHideAnimation({window});
}

// Used for a pop-up that the back key has already taken off the stack, so the stack is not touched
// here.
void WindowsManager::HideSingle(Window* window) { StartHideAnimation({window}); }

void WindowsManager::HideFullScreen(Window* window) {
  // Checked when the hide runs, so a window shown meanwhile is never hidden in its place.
  if (!window->IsShown() || TopmostFullScreen() != window) return;
  HideTopFullScreen();
}

void WindowsManager::HideTopFullScreen() {
  windowBuffer.clear();
  PopPopUps(windowBuffer);
  // No full-screen window was on the stack, so the pop-ups just collected are all that is hidden
  // and the top bar goes with them.
  if (windowStack.empty()) {
    StartHideAnimation(windowBuffer, true);
    return;
  }
  windowBuffer.push_back(windowStack.back().Get());
  windowStack.pop_back();
  // Evaluated after the pop, so it asks about what remains. If another full-screen window is left,
  // the show that follows decides about the top bar.
  StartHideAnimation(windowBuffer, !StackHasFullScreen());
  if (windowStack.empty()) return;

  // The hide animation has copied its list, so the buffer can be reused for the windows that come
  // back.
  windowBuffer.clear();
  PopPopUps(windowBuffer);
  if (!windowStack.empty()) {
    windowBuffer.push_back(windowStack.back().Get());
    windowStack.pop_back();
  }
  // Pop-ups were collected from the top down. For a stack A, P, C with only P a pop-up, hiding C
  // collects P, then A; reversed, A and P go back in stack order and are shown together.
  std::reverse(windowBuffer.begin(), windowBuffer.end());
  for (Window* window : windowBuffer) windowStack.emplace_back(window);
  StartShowAnimation(windowBuffer);
}

void WindowsManager::HideEverything() {
  windowBuffer.clear();
  // Goes through the instances rather than the stack, because a pop-up closed by the back key is
  // off the stack but still on screen until its queued hide runs.
  for (const auto& ref : windowInstances) {
    if (Window* window = ref.Get(); window != nullptr && window->IsShown()) windowBuffer.push_back(window);
  }
  std::vector<Window*> before;
  for (const auto& ref : windowStack) before.push_back(ref.Get());
  // The stack is emptied before settling, since SettleLeftBehind passes over windows it still
  // finds there.
  windowStack.clear();
  SettleLeftBehind(before);
  StartHideAnimation(windowBuffer, true);
}

void WindowsManager::ReplaceStack(const std::vector<Window*>& windows) {
  std::vector<Window*> before;
  for (const auto& ref : windowStack) before.push_back(ref.Get());
  windowStack.clear();
  for (Window* window : windows) {
    // A repeated window keeps its first place: A, B, A becomes A, B.
    if (!InStack(window)) windowStack.emplace_back(window);
  }
  SettleLeftBehind(before);
  ShowCurrentStack();
}

// Shows only what would be visible: from the top down to the first full-screen window, inclusive.
// With full-screen A and B below pop-up P, B and P are shown and A stays covered.
void WindowsManager::ShowCurrentStack() {
  windowBuffer.clear();
  for (auto it = windowStack.rbegin(); it != windowStack.rend(); ++it) {
    Window* window = it->Get();
    if (window == nullptr) continue;
    windowBuffer.push_back(window);
    if (window->IsFullScreen()) break;
  }
  std::reverse(windowBuffer.begin(), windowBuffer.end());
  StartShowAnimation(windowBuffer);
}

// ---- The stack ------------------------------------------------------------------------------------------------

void WindowsManager::PopPopUps(std::vector<Window*>& into) {
  while (!windowStack.empty()) {
    Window* top = windowStack.back().Get();
    if (top != nullptr && top->IsFullScreen()) return;
    windowStack.pop_back();
    if (top != nullptr) into.push_back(top);
  }
}

Window* WindowsManager::TopmostFullScreen() const {
  for (auto it = windowStack.rbegin(); it != windowStack.rend(); ++it) {
    if (Window* window = it->Get(); window != nullptr && window->IsFullScreen()) return window;
  }
  return nullptr;
}

bool WindowsManager::InStack(const Window* window) const {
  return std::any_of(windowStack.begin(), windowStack.end(), [window](const auto& ref) { return ref.Get() == window; });
}

void WindowsManager::RemoveFromStack(const Window* window) {
  std::erase_if(windowStack, [window](const auto& ref) { return ref.Get() == window; });
}

bool WindowsManager::StackHasFullScreen() const { return TopmostFullScreen() != nullptr; }

void WindowsManager::SettleLeftBehind(const std::vector<Window*>& before) {
  for (Window* window : before) {
    // Shown windows are skipped here because FinishAnimation settles them when their hide ends.
    if (window != nullptr && !window->IsShown() && !InStack(window)) window->SettleUnanswered();
  }
}

// ---- Animations -----------------------------------------------------------------------------------------------

void WindowsManager::StartShowAnimation(const std::vector<Window*>& list) {
  StartAnimation(showAnimation, list, false);
}

void WindowsManager::StartHideAnimation(const std::vector<Window*>& list, bool takesTopBar) {
  StartAnimation(hideAnimation, list, takesTopBar);
}

void WindowsManager::StartAnimation(Animation& animation, const std::vector<Window*>& list, bool takesTopBar) {
  Window* first = nullptr;
  for (Window* window : list) {
    if (window != nullptr) {
      first = window;
      break;
    }
  }
  // A list without a live window starts nothing, so takesTopBar has no effect either.
  if (first == nullptr) return;
  if (animation.running) {
    // Killing the tween may already finish the animation through OnKill; the explicit call covers
    // the other case and returns at once if running is false.
    animation.tween.Kill();
    FinishAnimation(animation);
  }
  // Busy from here on: a request made by a hook below waits in the queue.
  animation.running = true;
  animation.windows.clear();
  for (Window* window : list) {
    if (window != nullptr) animation.windows.emplace_back(window);
  }

  RootCanvas* canvas = FindCanvas(first->CanvasType());
  // Showing and hiding use separate containers, so both animations can run at the same time. The
  // canvas of the first live window supplies the container for the whole list.
  RootCanvas::Container& container = animation.show ? canvas->ShowContainer() : canvas->HideContainer();
  animation.canvas = canvas;
  animation.container = container.rectTransform;
  animation.group = container.canvasGroup;
  engine::RectTransform* containerRect = container.rectTransform.Get();
  // The previous animation left its last scale on the container. It is reset, and the container
  // positioned, before windows are parented into it.
  containerRect->SetLocalScale(engine::Vector3::one);
  containerRect->SetAsLastSibling();
  // A single window scales about its own position; a group scales about the container's zero local
  // position.
  if (animation.windows.size() == 1) {
    containerRect->SetPosition(first->GetTransform()->Position());
  } else {
    containerRect->SetLocalPosition(engine::Vector3::zero);
  }

  animation.topBarShown = false;
  animation.topBarHidden = false;
  Core::ITopBar* bar = TopBar();
  for (const auto& ref : animation.windows) {
    Window* window = ref.Get();
    if (window == nullptr) continue;
    if (animation.show) {
      // The window is marked shown when the animation starts, whereas a hide marks it hidden at
      // the end, so it counts as shown during both.
      window->SetShown();
      engine::SafeCall("Window.OnStartShowing", [window] { window->OnStartShowing(); });
      // The top bar changes at most once per show. After one full-screen window has brought it in
      // or sent it away, later windows in the list no longer affect it.
      if (window->IsFullScreen() && bar != nullptr && !animation.topBarShown && !animation.topBarHidden) {
        if (window->ShowTopBar() && !bar->IsShown()) {
          bar->SetIsShown(true);
          animation.topBarShown = true;
          MoveTopBarInto(containerRect);
        } else if (!window->ShowTopBar() && bar->IsShown()) {
          animation.topBarHidden = true;
          // It fades out with the windows being hidden; with none, it goes when this show ends.
          if (hideAnimation.running) MoveTopBarInto(hideAnimation.container.Get());
        }
      }
    } else {
      engine::SafeCall("Window.OnStartHiding", [window] { window->OnStartHiding(); });
    }
    window->GetTransform()->SetParent(containerRect, true);
    window->GetTransform()->SetLocalScale(engine::Vector3::one);
  }
  if (!animation.show && takesTopBar && bar != nullptr && bar->IsShown()) {
    animation.topBarHidden = true;
    MoveTopBarInto(containerRect);
  }

  animation.progress = 0.0f;
  // The starting scale and alpha are applied right away rather than left to the first step of the
  // tween.
  ApplyAnimation(animation, 0.0f);
  // Zero or negative duration finishes inside this call, so the manager is not busy with this
  // animation afterwards.
  if (animationDuration <= 0.0f) {
    FinishAnimation(animation);
    return;
  }
  animation.tween = packages::tween::Tweens::To([&animation] { return animation.progress; },
                                                [this, &animation](float t) {
                                                  animation.progress = t;
                                                  ApplyAnimation(animation, t);
                                                },
                                                1.0f, animationDuration);
  // A tween killed before its end (a kill-all of the tweens) still ends the animation, so the queue never stalls.
  animation.tween.SetEase(packages::tween::Ease::Linear)
      .SetUpdate(true)
      .SetLink(GetGameObject())
      .OnComplete([this, &animation] { FinishAnimation(animation); })
      .OnKill([self = engine::ObjectRef<WindowsManager>(this), &animation] {
        // The animation reference points into the manager, so the weak reference is checked before
        // it is used.
        if (WindowsManager* manager = self.Get()) manager->FinishAnimation(animation);
      });
}

void WindowsManager::ApplyAnimation(Animation& animation, float t) {
  // A hide reads the curves backwards. At t = 0.25 with the default linear curves, a show has
  // scale and alpha 0.25 and a hide 0.75.
  const float u = animation.show ? t : 1.0f - t;
  if (engine::RectTransform* container = animation.container.Get()) {
    const float scale = animationScaleCurve.Evaluate(u);
    container->SetLocalScale({scale, scale, scale});
  }
  if (engine::CanvasGroup* group = animation.group.Get()) group->SetAlpha(animationAlphaCurve.Evaluate(u));
}

void WindowsManager::FinishAnimation(Animation& animation) {
  // Completion and kill of the tween both lead here; whichever comes second finds running false
  // and leaves.
  if (!animation.running) return;
  for (const auto& ref : animation.windows) {
    Window* window = ref.Get();
    if (window == nullptr) continue;
    // Back on its own canvas, whichever canvas the animation ran on.
    window->GetTransform()->SetParent(FindCanvas(window->CanvasType())->RectTransform(), true);
    // With the default curves a hide ends with its container at scale 0, so the window's own scale
    // is set explicitly.
    window->GetTransform()->SetLocalScale(engine::Vector3::one);
    if (animation.show) {
      // Lists are ordered bottom first, so moving each window to the end in turn leaves the
      // topmost one last among its siblings.
      window->GetTransform()->SetAsLastSibling();
      engine::SafeCall("Window.OnShown", [window] { window->OnShown(); });
    } else {
      window->SetHidden();
      engine::SafeCall("Window.OnHidden", [window] { window->OnHidden(); });
      // Off the stack without an answer: its opener hears the default result rather than nothing.
      if (!InStack(window)) window->SettleUnanswered();
    }
  }
  if (animation.topBarShown) ResetTopBarPos();
  if (animation.topBarHidden) {
    // The bar is hidden before it goes back to its home parent, so it does not reappear there
    // after fading out.
    if (Core::ITopBar* bar = TopBar()) bar->SetIsShown(false);
    ResetTopBarPos();
  }
  animation.topBarShown = false;
  animation.topBarHidden = false;
  animation.windows.clear();
  // Cleared after the hooks and settled results, so requests they make are queued instead of
  // starting an action in the middle of this loop.
  animation.running = false;
  animation.tween = {};
}

void WindowsManager::MoveTopBarInto(engine::RectTransform* container) {
  engine::Component* bar = topBarComponent.Get();
  // A missing bar or container leaves everything in place.
  if (bar == nullptr || container == nullptr) return;
  bar->GetTransform()->SetParent(container, true);
  bar->GetTransform()->SetLocalScale(engine::Vector3::one);
}

void WindowsManager::ResetTopBarPos() {
  engine::Component* bar = topBarComponent.Get();
  if (bar == nullptr) return;
  bar->GetTransform()->SetParent(topBarParent.Get(), true);
  bar->GetTransform()->SetLocalScale(engine::Vector3::one);
  // The local position is relative to the parent, so it is restored after the home parent is set.
  bar->GetTransform()->SetLocalPosition(topBarStartPos);
}

// Only the configurable settings are listed; the stack, queue and animation state are left out.
void WindowsManager::Describe(engine::FieldVisitor& visitor) {
  Core::BehaviourModule::Describe(visitor);
  visitor.Field("windowsResourcesFolder", windowsResourcesFolder);
  visitor.Field("animationScaleCurve", animationScaleCurve);
  visitor.Field("animationAlphaCurve", animationAlphaCurve);
  visitor.Field("topBarObject", topBarObject);
  visitor.Field("animationDuration", animationDuration);
}
}  // namespace Corvane::Windows
