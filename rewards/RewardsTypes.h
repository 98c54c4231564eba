#pragma once

namespace engine {
class TypeRegistry;
}

namespace Corvane {
/// Registers the rewards layer's modules and their configurations, so that module links and configuration assets
/// can name them. Call it after the service modules' types.
class RewardsTypes {
 public:
  static void Register(engine::TypeRegistry& registry);
};
}  // namespace Corvane
