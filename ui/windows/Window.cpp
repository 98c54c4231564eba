/*
 * Holds a window's visible state and forwards requests to its manager. Show, Hide and the close
 * button only ask; the manager answers by calling SetShown and SetHidden, which switch either the
 * canvas or the whole object depending on keepAlive. Whoever waits for the window to close shares
 * one lazily made promise, which SetHidden resolves.
 */
#include "ui/windows/Window.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "ui/windows/WindowsManager.h"

namespace Corvane::Windows {
void Window::Show() {
  if (WindowsManager* manager = windowsManager.Get()) manager->Show(this);
}

void Window::Hide() {
  if (WindowsManager* manager = windowsManager.Get()) manager->Hide(this);
}

engine::RectTransform* Window::RectTransform() const {
  if (rectTransform.Get() == nullptr) rectTransform = dynamic_cast<engine::RectTransform*>(GetTransform());
  return rectTransform.Get();
}

Core::Ref<Core::IPromise<>> Window::HidePromise() {
  // Created only when someone asks, so a hide nobody waits for has nothing to resolve.
  if (!hidePromise) hidePromise = Core::Promise<>::Create();
  return hidePromise;
}

void Window::Init(WindowsManager* manager) {
  RememberDefaultPosition();
  windowsManager = manager;
  if (engine::Button* button = closeButton.Get()) {
    // The listener holds an object reference and reads the manager at click time, so a click after
    // either is gone does nothing.
    button->OnClick().AddListener([self = engine::ObjectRef<Window>(this)] {
      Window* window = self.Get();
      if (window == nullptr) return;
      if (WindowsManager* owner = window->windowsManager.Get()) owner->OnBackClick(window);
    });
  }
}

void Window::SetShown() {
  // Only pop-ups are raised; a full-screen window keeps its sibling order.
  if (!isFullScreen) GetTransform()->SetAsLastSibling();
  if (keepAlive) {
    GetCanvas()->SetEnabled(true);
  } else {
    GetGameObject()->SetActive(true);
  }
  isShown = true;
  // Restores the remembered position, discarding any offset left from an earlier show or hide.
  GetTransform()->SetLocalPosition(defaultLocalPosition);
}

void Window::SetHidden() {
  if (keepAlive) {
    GetCanvas()->SetEnabled(false);
  } else {
    GetGameObject()->SetActive(false);
  }
  // Cleared before the promise resolves, so its callbacks already see the window as hidden.
  isShown = false;
  if (hidePromise) {
    // Forget it before resolving, so a callback that reads HidePromise gets a new one for the next hide.
    Core::Ref<Core::Promise<>> pending = std::move(hidePromise);
    hidePromise = nullptr;
    pending->Resolve();
  }
}

void Window::RememberDefaultPosition() { defaultLocalPosition = GetTransform()->LocalPosition(); }

void Window::SetCloseButtonActive(bool active) {
  if (engine::Button* button = closeButton.Get()) button->GetGameObject()->SetActive(active);
}

engine::Canvas* Window::GetCanvas() {
  if (canvas.Get() == nullptr) {
    canvas = GetComponent<engine::Canvas>();
    // A window without its own canvas gets one on first need, giving keepAlive something to
    // switch.
    if (canvas.Get() == nullptr) canvas = GetGameObject()->AddComponent<engine::Canvas>();
  }
  return canvas.Get();
}

void Window::Describe(engine::FieldVisitor& visitor) {
  engine::Behaviour::Describe(visitor);
  visitor.Field("canvasType", canvasType);
  visitor.Field("isFullScreen", isFullScreen);
  visitor.Field("showTopBar", showTopBar);
  visitor.Field("keepAlive", keepAlive);
  visitor.Field("closeButton", closeButton);
}
}  // namespace Corvane::Windows
