#pragma once

#include "core/shareddata/Offer.h"
#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Corvane::SharedData {
/// One offer with the player's state of it.
struct OfferData {
  struct Data {
    std::string id;
    std::string titleId;
    /// The server has confirmed the offer was done.
    bool completed = false;
    bool claimed = false;
    /// Unix seconds at which the player accepted; 0 when not accepted.
    std::int64_t startTimestamp = 0;
    bool deleted = false;

    ENGINE_RECORD(Data, id, titleId, completed, claimed, startTimestamp, deleted)
  };

  Offer config;
  Data data;

  ENGINE_RECORD(OfferData, config, data)
};
}  // namespace Corvane::SharedData
