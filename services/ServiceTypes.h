#pragma once

namespace engine {
class TypeRegistry;
}

namespace Corvane {
/// Registers the service modules and their configurations, so that module links and configuration assets can name
/// them. Call it after the window manager's types.
class ServiceTypes {
 public:
  static void Register(engine::TypeRegistry& registry);
};
}  // namespace Corvane
