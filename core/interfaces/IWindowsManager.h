#pragma once

#include "core/interfaces/CanvasType.h"
#include "core/interfaces/IRootCanvas.h"
#include "core/interfaces/IWindow.h"
#include "core/interfaces/IWindowWithArgs.h"
#include "core/interfaces/IWindowWithArgsAndResult.h"
#include "core/interfaces/IWindowWithResult.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/modules/ModuleAttributes.h"
#include "core/promises/IPromise.h"

#include <functional>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Corvane::Core {
/// The stack of windows. Windows are addressed by their class (T); A is the type of a window's arguments and R of
/// its result. The templates are the typed forms over the type-erased operations the module implements.
class IWindowsManager : public virtual IModule {
 public:
  static constexpr std::string_view moduleGroup = ModuleGroups::Core;

  /// Called with the window before it is shown, to hand it its arguments.
  using ArgsSetter = std::function<void(IWindow& window)>;

  /// Queues showing the window of `windowType` (after `setArgs`, when given) and returns it.
  virtual IWindow* ShowWindow(std::type_index windowType, ArgsSetter setArgs) = 0;
  /// Shows the window of `windowType` that answers with a result; the promise of that result, an
  /// `IPromise<R>` of the window's result type.
  virtual Ref<IBasePromise> ShowWindowForResult(std::type_index windowType, ArgsSetter setArgs) = 0;
  /// Hides the window of `windowType` and returns it.
  virtual IWindow* HideWindow(std::type_index windowType) = 0;
  /// The topmost shown window, or null.
  virtual IWindow* GetTopWindow() = 0;
  /// The window of `windowType`, loaded once and kept.
  virtual IWindow* GetWindow(std::type_index windowType) = 0;
  /// The lowest shown window, or null.
  virtual IWindow* GetBottomWindow() = 0;
  /// The shown windows from top to bottom.
  virtual std::vector<IWindow*> GetWindowStack() = 0;
  /// Queues hiding the topmost full-screen window.
  virtual void HideTopFullScreenWindow() = 0;
  /// Queues hiding every shown window.
  virtual void HideAll() = 0;
  /// Queues replacing the stack with the given windows, bottom first.
  virtual void SetStack(std::vector<IWindow*> windows) = 0;
  /// Replaces the stack with the windows of the given types, bottom first.
  virtual void SetStack(std::vector<std::type_index> windowTypes) = 0;
  /// A show or hide animation is running.
  virtual bool IsShowingAnimation() = 0;
  /// Shows or hides the shared top bar, when there is one.
  virtual void SetTopBarShown(bool visible) = 0;
  virtual IRootCanvas* GetRootCanvas(CanvasType type) = 0;

  template <class T>
  IWindow* Show() {
    return ShowWindow(std::type_index(typeid(T)), {});
  }

  template <class T, class R>
  Ref<IPromise<R>> Show() {
    return ResultOf<R>(ShowWindowForResult(std::type_index(typeid(T)), {}));
  }

  template <class T, class A>
  IWindow* Show(A args) {
    return ShowWindow(std::type_index(typeid(T)), ArgsOf<A>(std::move(args)));
  }

  template <class T, class A, class R>
  Ref<IPromise<R>> Show(A args) {
    ArgsSetter setArgs = [args = std::move(args)](IWindow& window) {
      if (auto* withArgs = dynamic_cast<IWindowWithArgsAndResult<A, R>*>(&window)) withArgs->SetArgs(args);
    };
    return ResultOf<R>(ShowWindowForResult(std::type_index(typeid(T)), std::move(setArgs)));
  }

  template <class T>
  IWindow* Hide() {
    return HideWindow(std::type_index(typeid(T)));
  }

  template <class T>
  T* GetWindow() {
    return dynamic_cast<T*>(GetWindow(std::type_index(typeid(T))));
  }

  /// Replaces the stack with the windows of the listed types, bottom first (one to four of them).
  template <class... W>
  requires(sizeof...(W) >= 1 && sizeof...(W) <= 4) void SetStack() {
    SetStack(std::vector<std::type_index>{std::type_index(typeid(W))...});
  }

 private:
  template <class A>
  static ArgsSetter ArgsOf(A args) {
    return [args = std::move(args)](IWindow& window) {
      if (auto* withArgs = dynamic_cast<IWindowWithArgs<A>*>(&window)) withArgs->SetArgs(args);
    };
  }

  template <class R>
  static Ref<IPromise<R>> ResultOf(Ref<IBasePromise> promise) {
    return Ref<IPromise<R>>(dynamic_cast<IPromise<R>*>(promise.Get()));
  }
};
}  // namespace Corvane::Core
