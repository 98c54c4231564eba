#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

/// The state-machine behaviour classes controllers may name, registered explicitly by the code that defines them
/// (in a fixed order at start-up). Process-wide; `ResetForTests` empties it.
class StateMachineBehaviourTypes {
 public:
  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

  /// Registers (or replaces) the class named `typeName`.
  static void Register(std::string typeName, Factory factory);
  template <class T>
  static void Register(std::string typeName) {
    Register(std::move(typeName), [] { return std::make_unique<T>(); });
  }
  static bool IsRegistered(std::string_view typeName);
  /// A new instance, or null for an unknown name.
  static std::unique_ptr<StateMachineBehaviour> Create(std::string_view typeName);
  static void ResetForTests();
};

}  // namespace engine
