#pragma once

#include "core/links/SpriteLink.h"
#include "engine/json/JsonRecord.h"

#include <string>

namespace Corvane::SharedData {
/// The settings every quest and achievement has; `id` ties them to the player's record.
struct ProgressItemConfig {
  std::string id;
  /// Localisation key of the title.
  std::string titleKey;
  /// Localisation key of the description.
  std::string descriptionKey;
  Core::SpriteLink icon;

  ENGINE_RECORD(ProgressItemConfig, id, titleKey, descriptionKey, icon)
};
}  // namespace Corvane::SharedData
