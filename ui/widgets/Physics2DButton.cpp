/*
 * Connects a tappable physics object to the event module and fans its clicks out to listeners.
 * Registration is lazy: it starts with the first AddListener and completes when the modules are
 * initialised. From then on touches arrive through the pointer methods, which drive the optional
 * bounce and the listeners.
 */
#include "ui/widgets/Physics2DButton.h"

#include "core/app/App.h"
#include "core/interfaces/IEventManager.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/diagnostics/Log.h"

namespace Corvane::Windows {
void Physics2DButton::Awake() { bounce = GetComponent<BounceAnimation>(); }

engine::EventToken Physics2DButton::AddListener(Listener action) {
  // The flag is set before the wait, so several listeners added during start-up queue only one
  // registration.
  if (!registered) {
    registered = true;
    engine::ObjectRef<Physics2DButton> self(this);
    Core::App<>::WaitForState(Core::AppState::ModulesInitialized, [self] {
      if (self.Get() != nullptr) self->Register();
    });
  }
  return onClick.AddListener(std::move(action));
}

void Physics2DButton::Register() {
  Core::IApp* app = Core::App<>::Core();
  Core::IEventManager* events = app != nullptr ? app->GetModule<Core::IEventManager>() : nullptr;
  if (events == nullptr) {
    engine::Log::Error("Physics2DButton requires IEventManager module!");
    return;
  }
  events->Register(this);
}

void Physics2DButton::OnClick(engine::Vector3 /*point*/) {
  if (!interactable) return;
  onClick.Invoke();
  if (bounce.Get() != nullptr) bounce->Release();
}

void Physics2DButton::OnPointerDown(engine::Vector3 /*point*/) {
  if (interactable && bounce.Get() != nullptr) bounce->Click();
}

void Physics2DButton::OnPointerUp(engine::Vector3 /*point*/) {
  // Not gated by interactable, so a button disabled between press and release does not stay
  // pressed.
  if (bounce.Get() != nullptr) bounce->Release();
}

void Physics2DButton::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("Interactable", interactable);
}
}  // namespace Corvane::Windows
