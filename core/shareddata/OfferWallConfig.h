#pragma once

#include "core/shareddata/Offer.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"

#include <vector>

namespace Corvane::SharedData {
/// Authored offers of the offer wall.
class OfferWallConfig : public engine::ScriptableObject {
 public:
  std::vector<Offer> offers;

  ENGINE_RECORD(OfferWallConfig, offers)
};
}  // namespace Corvane::SharedData
