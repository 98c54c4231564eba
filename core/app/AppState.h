#pragma once

#include <cstdint>

namespace Corvane::Core {
/// Where the running application is in its start-up. Ordered: being at or past a state is a numeric comparison.
enum class AppState : std::int32_t {
  Loading = 0,
  /// The core modules (timer, serializer, server time, localisation) are registered and have settled.
  CoreModulesInitialized = 1,
  /// Every module of the factory has settled, successfully or not.
  ModulesInitialized = 2,
};
}  // namespace Corvane::Core
