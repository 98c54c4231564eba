#pragma once

#include "core/interfaces/IPhysics2DClick.h"
#include "engine/canvas/UiEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "ui/widgets/BounceAnimation.h"

#include <functional>

namespace Corvane::Windows {
/// A button for 2D physics objects: the event module routes touches of the object to it. The first listener
/// registers it with that module once the application's modules are up; without the module it logs the error
/// "Physics2DButton requires IEventManager module!" once and its clicks never arrive.
class Physics2DButton : public engine::Behaviour, public Core::IPhysics2DClick {
  ENGINE_TYPE(Physics2DButton)

 public:
  using Listener = std::function<void()>;

  void Awake() override;

  /// Adds a listener; the first call also registers the button with the event module.
  engine::EventToken AddListener(Listener action);
  void RemoveListener(engine::EventToken token) { onClick.RemoveListener(token); }
  void RemoveAllListeners() { onClick.RemoveAllListeners(); }

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }

  bool IsPointerDown() const override { return isPointerDown; }
  void SetIsPointerDown(bool down) override { isPointerDown = down; }
  /// Raises the click when interactable, then releases the bounce.
  void OnClick(engine::Vector3 point) override;
  /// Presses the bounce when interactable.
  void OnPointerDown(engine::Vector3 point) override;
  /// Releases the bounce, interactable or not.
  void OnPointerUp(engine::Vector3 point) override;
  engine::GameObject* gameObject() const override { return GetGameObject(); }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void Register();

  bool interactable = true;
  engine::ObjectRef<BounceAnimation> bounce;
  engine::UiEvent<> onClick;
  bool registered = false;
  bool isPointerDown = false;
};
}  // namespace Corvane::Windows
