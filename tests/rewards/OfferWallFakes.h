/*
 * Builds sample offers and their JSON form, so that a test names only the fields it is about and
 * can feed the result to the held server as an answer.
 */
#pragma once

#include <cstdint>
#include <string>

#include "HeldServerFunctions.h"
#include "RecordingWallet.h"
#include "core/shareddata/OfferData.h"
#include "engine/json/Json.h"
#include "engine/json/JsonUtility.h"

namespace rewards_tests {
/// An offer with its player state, as the server sends it.
inline Corvane::SharedData::OfferData MakeOffer(const std::string& id, std::int32_t hoursLimit = 0,
                                                std::int64_t startTimestamp = 0) {
  Corvane::SharedData::OfferData offer;
  offer.config.id = id;
  offer.config.titleId = "leaprun";
  offer.config.title = "Play " + id;
  offer.config.desc = "Reach level 10";
  // Zero stands for no time limit.
  offer.config.hoursLimit = hoursLimit;
  offer.config.reward = 250;
  offer.config.iconUrl = "https://cdn.example.com/" + id + ".png";
  offer.config.storeUrl = "https://play.example.com/store/apps/details?id=" + id;
  // Id and title id repeat those of the config, because the wall matches an answer to a listed
  // offer by both.
  offer.data.id = id;
  offer.data.titleId = "leaprun";
  // Zero means not accepted yet.
  offer.data.startTimestamp = startTimestamp;
  return offer;
}

inline engine::Json OfferJson(const Corvane::SharedData::OfferData& offer) {
  return engine::JsonUtility::ToJsonTree(offer);
}
}  // namespace rewards_tests
