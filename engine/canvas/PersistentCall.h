#pragma once

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"

namespace engine {

/// A listener bound by a template: a target object and a method name, resolved when the event is raised. A target
/// behaviour's method comes from its class's method table (`Invokables()`); a target game object understands
/// "SetActive" with its bool argument.
struct PersistentCall {
  ObjectRef<Object> target;
  std::string method;
  std::optional<bool> boolArgument;

  /// Calls the method; logs an error and returns false when the target is gone or has no such method.
  bool Invoke() const;
};

}  // namespace engine
