#pragma once

#include <string>
#include <string_view>

#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

/// The settings of the cross-promotion service, the data asset "Configs/RecommendedGamesConfig". The environment
/// variables LEAPRUN_RECOMMENDED_GAMES_URI and LEAPRUN_RECOMMENDED_GAMES_API_KEY take the place of its fields when
/// set. The key is a secret: it is sent only in the request header, never logged.
class RecommendedGamesConfig : public engine::ScriptableObject {
 public:
  static constexpr std::string_view resourcePath = "Configs/RecommendedGamesConfig";

  /// The service's root address, ending in "/"; empty leaves the block without data (it stays hidden).
  std::string apiUri;
  /// 32 lower-case hexadecimal characters.
  std::string apiKey;

  ENGINE_RECORD(RecommendedGamesConfig, apiUri, apiKey)

  /// The settings in force: the environment's, else the asset's, else empty ones. Main thread (it may load an
  /// asset).
  static RecommendedGamesConfig Current();
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
