#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/BehaviourHooks.h"
#include "engine/core/BehaviourList.h"
#include "engine/core/Component.h"
#include "engine/core/InvokeTable.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

namespace detail {
struct BehaviourHooksAccess;
}

/// A component with an enabled flag and the engine's life-cycle hooks. The engine calls the hooks in the order and
/// at the points of the frame the engine loop documents; every call is contained: an exception is logged and the frame
/// goes on.
///
/// The frame hooks (Update, LateUpdate, FixedUpdate) and the contact messages reach only behaviours whose class
/// overrides them: `GameObject::AddComponent<T>` and the type registry's factories note the class's overrides when
/// they build the behaviour (`HooksOverriddenBy`). A behaviour built any other way is called for every hook.
class Behaviour : public Component {
 public:
  /// The frame and contact hooks this behaviour's class overrides.
  BehaviourHooks OverriddenHooks() const { return hooks_; }

  bool Enabled() const { return enabled_; }
  /// Disabling calls OnDisable at once but leaves the routines running; enabling calls OnEnable (and Awake first, if
  /// it never ran) when the object is active.
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Life cycle. Awake runs once when the object is first active; OnEnable each time the behaviour becomes enabled and
  // active; Start once before the first Update.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contacts, raised by the physics world after each step.
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  // Application events, sent to every active and enabled behaviour.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  /// Starts a routine owned by this behaviour. It runs synchronously up to its first wait, inside this call. It ends
  /// when it returns, when stopped, when the object is deactivated and when this behaviour is destroyed. On an
  /// inactive object it is not started: an error is logged and an empty handle returned.
  RoutineHandle StartCoroutine(Routine routine);
  /// Stops one routine of this behaviour. A routine that stops itself stops at its next wait.
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  /// Calls the method registered under `name` in `Invokables()` after `delaySeconds` of scaled time. Fires on a
  /// disabled behaviour too; cancelled when the behaviour is destroyed.
  void Invoke(std::string_view name, float delaySeconds);
  /// As Invoke, then again every `repeatSeconds`.
  void InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds);
  /// Cancels the pending calls of one method, or of all methods.
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  /// The methods `Invoke` can reach, by name. A class that uses Invoke overrides this with a static table.
  virtual const InvokeTable& Invokables() const;

 protected:
  Behaviour() : Component(Kind::Behaviour) {}

 private:
  friend class Engine;
  friend class GameObject;
  friend class BehaviourList;
  friend struct detail::BehaviourHooksAccess;

  static constexpr std::size_t kUnlisted = std::numeric_limits<std::size_t>::max();

  BehaviourHooks hooks_ = BehaviourHooks::All();
  bool enabled_ = true;
  bool awakeCalled_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
  bool startCalled_ = false;
  bool startQueued_ = false;  // in the engine's list of behaviours waiting for Start
  // This behaviour's entry in each of the engine's lists (`BehaviourListId`), or kUnlisted.
  std::array<std::size_t, kBehaviourListCount> listSlots_{kUnlisted, kUnlisted, kUnlisted, kUnlisted};
};

/// `component` as a behaviour, or null: what `dynamic_cast<Behaviour*>` answers, without its cost.
inline Behaviour* AsBehaviour(Component* component) {
  return component && component->GetKind() == Object::Kind::Behaviour ? static_cast<Behaviour*>(component) : nullptr;
}

}  // namespace engine
