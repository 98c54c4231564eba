#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/json/JsonRecord.h"

namespace engine {

/// A listener bound by a template: a target object and a method name, resolved when the event is raised. The method
/// comes from the method table (`Invokables()`) of the target's behaviours, in component order, or of the one
/// behaviour named by `component`; "SetActive" with `boolArgument` reaches the game object itself.
struct PersistentCall {
  ObjectRef<GameObject> target;
  /// A behaviour's type name, when more than one behaviour of the target could have the method.
  std::string component;
  std::string method;
  bool boolArgument = false;

  /// Calls the method; logs an error and returns false when the target is gone or has no such method.
  bool Invoke() const;

  ENGINE_RECORD(PersistentCall, target, component, method, boolArgument)
};

}  // namespace engine
