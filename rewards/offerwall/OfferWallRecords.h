#pragma once

#include "core/interfaces/Wallet.h"
#include "core/shareddata/OfferData.h"
#include "engine/json/JsonField.h"
#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::Zentavo {
/// The offers of an answer, and whether the answer had them at all: a missing or null list is not an empty one.
struct OfferList {
  bool present = false;
  std::vector<SharedData::OfferData> items;
};

/// The argument of every call about one offer.
struct OfferRequest {
  std::string offerId;
  std::string titleId;

  ENGINE_RECORD(OfferRequest, offerId, titleId)
};

/// The answer of "GetOfferWalls".
struct GetOfferWallDataRequest {
  OfferList offers;

  ENGINE_RECORD(GetOfferWallDataRequest, offers)
};

/// The answer of "AcceptOffer" and "DeleteOffer": `code` 200 with the offer's new state, or an error.
struct AcceptOfferRequest {
  std::string error;
  std::int32_t code = 0;
  SharedData::OfferData::Data offer;

  ENGINE_RECORD(AcceptOfferRequest, error, code, offer)
};

/// The answer of "ClaimOfferReward": `code` 200 with the paid wallet and the offer's new state, or an error.
struct ClaimOfferRewardRequest {
  std::string error;
  std::int32_t code = 0;
  Core::Wallet wallet;
  SharedData::OfferData::Data offer;

  ENGINE_RECORD(ClaimOfferRewardRequest, error, code, wallet, offer)
};
}  // namespace Corvane::Zentavo

namespace engine {
/// An offer list reads as its array; null reads as absent.
template <>
struct JsonField<Corvane::Zentavo::OfferList> {
  using Items = std::vector<Corvane::SharedData::OfferData>;
  static void Write(const Corvane::Zentavo::OfferList& value, Json& out) {
    if (!value.present) {
      out = nullptr;
      return;
    }
    JsonField<Items>::Write(value.items, out);
  }
  static void Check(const Json& in, JsonPath& path) { JsonField<Items>::Check(in, path); }
  static void Read(const Json& in, Corvane::Zentavo::OfferList& value) {
    value.present = !in.is_null();
    JsonField<Items>::Read(in, value.items);
  }
};
}  // namespace engine
