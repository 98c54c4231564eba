#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SafeCall.h"

namespace engine {

/// Delivery of UI events to components by interface.
class ExecuteEvents {
 public:
  /// True when a component of `object` implements `Handler` and may receive events (a behaviour must be active and
  /// enabled).
  template <class Handler>
  static bool CanHandle(const GameObject* object) {
    if (!object || !object->ActiveInHierarchy()) return false;
    for (Component* component : object->Components()) {
      if (Receives<Handler>(component)) return true;
    }
    return false;
  }

  /// Calls `call(handler)` on every receiving component of `object`, each contained; true when there was one.
  template <class Handler, class Call>
  static bool Execute(GameObject* object, Call&& call) {
    if (!object || !object->ActiveInHierarchy()) return false;
    bool handled = false;
    for (Component* component : object->Components()) {
      if (!Receives<Handler>(component)) continue;
      auto* handler = dynamic_cast<Handler*>(component);
      SafeCall(component->TypeName(), [&] { call(*handler); });
      handled = true;
    }
    return handled;
  }

  /// The first object from `object` upward that can handle the event, or null.
  template <class Handler>
  static GameObject* GetEventHandler(GameObject* object) {
    for (Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent()) {
      if (CanHandle<Handler>(t->GetGameObject())) return t->GetGameObject();
    }
    return nullptr;
  }

  /// Executes on the first object from `object` upward that can handle the event; returns it, or null.
  template <class Handler, class Call>
  static GameObject* ExecuteHierarchy(GameObject* object, Call&& call) {
    GameObject* target = GetEventHandler<Handler>(object);
    if (target) Execute<Handler>(target, call);
    return target;
  }

 private:
  template <class Handler>
  static bool Receives(Component* component) {
    if (!dynamic_cast<Handler*>(component)) return false;
    const auto* behaviour = dynamic_cast<const Behaviour*>(component);
    return !behaviour || behaviour->IsActiveAndEnabled();
  }
};

}  // namespace engine
