/*
 * Enters the block's component and data asset types in the given registry, one call per type.
 */
#include "services/recommended/RecommendedGamesTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "services/recommended/GameDataRepository.h"
#include "services/recommended/RecommendedGameView.h"
#include "services/recommended/RecommendedGamesConfig.h"
#include "services/recommended/RecommendedGamesService.h"
#include "services/recommended/VideoService.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

// A type added to the block needs a line here as well before templates or assets can name it. The
// registry is only used during the call and is not kept.
void RecommendedGamesTypes::Register(engine::TypeRegistry& registry) {
  registry.Register<VideoService>();
  registry.Register<RecommendedGameView>();
  registry.Register<RecommendedGamesService>();
  registry.Register<GameDataRepository>();
  registry.Register<RecommendedGamesConfig>();
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts
