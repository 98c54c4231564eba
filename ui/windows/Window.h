#pragma once

#include "core/interfaces/CanvasType.h"
#include "core/interfaces/IWindow.h"
#include "core/memory/Ref.h"
#include "core/promises/Promise.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"

namespace Corvane::Windows {
class WindowsManager;

/// A screen or pop-up of the window manager: one instance per class for the life of the process, made from its
/// template at start-up. A window never shows or hides itself: `Show` and `Hide` ask its manager, which drives the
/// hooks in a fixed order (show: `SetShown`, `OnStartShowing`, the animation, `OnShown`; hide: `OnStartHiding`, the
/// animation, `SetHidden`, `OnHidden`). Main thread only.
class Window : public engine::Behaviour, public virtual Core::IWindow {
  ENGINE_TYPE(Window)

  /// Asks the manager to show this window; the work happens in its queue.
  void Show() override;
  /// Asks the manager to hide this window.
  void Hide() override;
  bool IsFullScreen() const override { return isFullScreen; }
  /// True from the start of a show until the end of a hide.
  bool IsShown() const override { return isShown; }
  engine::RectTransform* RectTransform() const override;
  /// Resolves when the window next finishes hiding; the same promise until then.
  Core::Ref<Core::IPromise<>> HidePromise() override;

  /// The root canvas the window lives on.
  Core::CanvasType CanvasType() const { return canvasType; }
  /// A full-screen window that wants the top bar shown with it.
  bool ShowTopBar() const { return showTopBar; }
  /// Hidden by switching its canvas off instead of deactivating its object, so its own per-frame logic runs on.
  bool KeepAlive() const { return keepAlive; }
  /// It has a close button, so the close button and the back key close it.
  bool CanBeClosed() const { return closeButton.Get() != nullptr; }

  /// Called once by the manager right after the instance is made: records the default position, keeps the manager
  /// and binds the close button. Overrides call this first. An exception makes the manager drop the window.
  virtual void Init(WindowsManager* windowsManager);
  /// Called once, when the application is ready.
  virtual void OnAppInitialized() {}
  /// Called when a setting changes in an editor; nothing at run time.
  virtual void OnValidate() {}
  /// The window is visible and marked shown; its show animation is about to run.
  virtual void OnStartShowing() {}
  /// The show animation has ended.
  virtual void OnShown() {}
  /// The hide animation is about to run.
  virtual void OnStartHiding() {}
  /// The hide animation has ended and the window is hidden.
  virtual void OnHidden() {}

  /// Makes the window visible (a pop-up above its siblings) at its default position. Called by the manager only.
  void SetShown();
  /// Makes the window invisible and resolves a pending hide promise. Called by the manager only.
  void SetHidden();
  /// Takes the window's current local position as the one every show restores; the manager calls it once the
  /// window sits on its canvas.
  void RememberDefaultPosition();

  /// Settles a result still pending when the window has left the screen without an answer. The manager calls it when
  /// a hide ends with the window off the stack; windows without a result have nothing to settle.
  virtual void SettleUnanswered() {}
  /// The manager given to `Init`, or null before it.
  WindowsManager* Manager() const { return windowsManager.Get(); }

  void Describe(engine::FieldVisitor& visitor) override;

 protected:
  /// Shows or hides the close button's object; the window can still be closed by the back key.
  void SetCloseButtonActive(bool active);

 private:
  engine::Canvas* GetCanvas();

  bool isShown = false;
  mutable engine::ObjectRef<engine::RectTransform> rectTransform;
  engine::ObjectRef<WindowsManager> windowsManager;
  Core::Ref<Core::Promise<>> hidePromise;
  engine::Vector3 defaultLocalPosition;
  engine::ObjectRef<engine::Canvas> canvas;

  // Set in the window's template.
  Core::CanvasType canvasType = Core::CanvasType::Window;
  bool isFullScreen = false;
  bool showTopBar = false;
  bool keepAlive = false;
  engine::ObjectRef<engine::Button> closeButton;
};
}  // namespace Corvane::Windows
