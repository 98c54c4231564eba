#pragma once

#include <string_view>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace race_tests {

/// The type registry of a whole race (engine parts, then the race) installed for the test's lifetime, with the
/// source tree's assets folder as the resource root.
class RaceWorld {
 public:
  RaceWorld();
  ~RaceWorld();
  RaceWorld(const RaceWorld&) = delete;
  RaceWorld& operator=(const RaceWorld&) = delete;

  engine::TypeRegistry& Registry() { return registry_; }

  /// Loads the template at `path` (failing the test when it does not load) and instantiates it.
  static engine::GameObject* Spawn(std::string_view path);

 private:
  engine::TypeRegistry registry_;
};

}  // namespace race_tests
