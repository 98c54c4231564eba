/*
 * Builds the settings in layers, each overwriting the one before: empty values, then the asset,
 * then the environment.
 */
#include "services/recommended/RecommendedGamesConfig.h"

#include <cstdlib>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

RecommendedGamesConfig RecommendedGamesConfig::Current() {
  RecommendedGamesConfig settings;
  // Without a type registry the asset is not asked for, and the environment alone can supply the
  // settings.
  if (engine::TypeRegistry::CurrentOrNull() != nullptr) {
    if (auto asset = engine::Resources::Load<RecommendedGamesConfig>(resourcePath)) {
      settings.apiUri = asset->apiUri;
      settings.apiKey = asset->apiKey;
    }
  }
  // A variable that is set but empty counts as unset. Address and key are replaced separately, so
  // they may come from different sources.
  if (const char* uri = std::getenv("LEAPRUN_RECOMMENDED_GAMES_URI"); uri != nullptr && *uri != '\0')
    settings.apiUri = uri;
  if (const char* key = std::getenv("LEAPRUN_RECOMMENDED_GAMES_API_KEY"); key != nullptr && *key != '\0')
    settings.apiKey = key;
  return settings;
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts
