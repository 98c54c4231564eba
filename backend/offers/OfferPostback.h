#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/json/Json.h"

namespace backend {

class Store;

/// Receives the offer providers' confirmations that a player did an offer: POST /OfferWall/Postback with the body
/// {"playerId": ..., "offerId": ...} signed in the "X-Postback-Signature" header (`PostbackSignature` under the
/// secret shared with the providers). Only a correctly signed postback is read; the secret is never logged or
/// answered. Safe to call from many threads at once.
class OfferPostback {
 public:
  /// What to answer the provider: an HTTP status and a JSON body {"message": ...}.
  struct Answer {
    int status = 200;
    engine::Json body;
  };

  /// `clock` answers the server's time in milliseconds since 1970. `secret` must not be empty.
  OfferPostback(Store& store, std::string secret, std::function<std::int64_t()> clock);

  /// 200 when the completion is recorded (also when sent again), 401 for a missing or wrong signature, 400 for a
  /// body that does not read, else the status of `ConfirmOfferCompletion` (500 when the database fails).
  Answer Handle(const std::string& body, const std::string& signature) const;

 private:
  Store& store_;
  std::string secret_;
  std::function<std::int64_t()> clock_;
};

}  // namespace backend
