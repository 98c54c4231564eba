#pragma once

namespace engine {
class TypeRegistry;
}

namespace Corvane::Core {
/// Registers the framework core's classes that templates, asset files and the module system name: the
/// dispatcher component, the module bases, the module configuration base and the security settings. Call it after the
/// engine's types.
class CoreTypes {
 public:
  static void Register(engine::TypeRegistry& registry);
};
}  // namespace Corvane::Core
