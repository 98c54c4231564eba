#pragma once

namespace engine {
class TypeRegistry;
}

namespace Plugins::RecommendedGamesBlock::Scripts {

/// Registers the recommended-games block's components and data assets, so that templates and assets can name
/// them. The service types include them; a program that loads the main menu without the service modules calls it
/// on its own.
class RecommendedGamesTypes {
 public:
  static void Register(engine::TypeRegistry& registry);
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
