#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "backend/offers/OfferPostback.h"
#include "backend/promotion/PromotionCatalog.h"

namespace backend {

/// Where and how the HTTP front listens.
struct HttpServerSettings {
  /// The address to bind; loopback unless a deployment says otherwise.
  std::string bind = "127.0.0.1";
  /// The port; 0 picks a free one.
  int port = 0;
  /// Requests served at once (keep-alive connections each hold one while open).
  std::size_t threads = 64;
  /// TLS: both files set serves https, both empty plain http.
  std::string certificateFile;
  std::string privateKeyFile;
  /// The cross-promotion route, GET /api/v1/games/<package id>: served when both are set. Every request must carry
  /// the key in its "Api-Key" header; the key is a secret and is never logged.
  std::shared_ptr<const PromotionCatalog> promotionCatalog;
  std::string promotionApiKey;
  /// The offer providers' confirmations, POST /OfferWall/Postback: served when set.
  std::shared_ptr<const OfferPostback> offerPostback;
};

}  // namespace backend
