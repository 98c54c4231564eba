#pragma once

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Corvane::SharedData {
/// One offer of the offer wall, as the server sends it.
struct Offer {
  std::string title;
  std::string id;
  /// Sent with `id` in every request about the offer.
  std::string titleId;
  /// Hours to complete an accepted offer; 0 for no limit.
  std::int32_t hoursLimit = 0;
  /// Platform currency paid for the offer.
  std::int32_t reward = 0;
  std::string iconUrl;
  std::string storeUrl;
  std::string desc;

  ENGINE_RECORD(Offer, title, id, titleId, hoursLimit, reward, iconUrl, storeUrl, desc)
};
}  // namespace Corvane::SharedData
