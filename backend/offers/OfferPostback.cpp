/*
 * Checks an offer provider's postback and records the completion it reports. Handle verifies the
 * signature over the raw body first, then parses it, reads the two ids and leaves the recording to
 * ConfirmOfferCompletion, whose status and message become the answer. Each failed step returns its
 * own reply, so nothing later runs.
 */
#include "backend/offers/OfferPostback.h"

#include <stdexcept>

#include "backend/functions/OfferFunctions.h"
#include "backend/offers/PostbackSignature.h"
#include "backend/store/StoreError.h"
#include "engine/diagnostics/Log.h"

namespace backend {
namespace {

constexpr std::size_t kMaxIdBytes = 128;

OfferPostback::Answer Reply(int status, const std::string& message) { return {status, {{"message", message}}}; }

// The text field `key`: present, not empty, not too long; empty when it is not.
std::string IdField(const engine::Json& body, const char* key) {
  const auto found = body.find(key);
  if (found == body.end() || !found->is_string()) return {};
  std::string id = found->get<std::string>();
  // 128 bytes pass and 129 do not. An unusable id becomes empty, so Handle needs only one test for
  // missing, mistyped and overlong ids.
  return id.size() <= kMaxIdBytes && id.find('\0') == std::string::npos ? id : std::string();
}

}  // namespace

OfferPostback::OfferPostback(Store& store, std::string secret, std::function<std::int64_t()> clock)
    : store_(store), secret_(std::move(secret)), clock_(std::move(clock)) {
  if (secret_.empty()) throw std::invalid_argument("the offer postback needs a secret");
}

OfferPostback::Answer OfferPostback::Handle(const std::string& body, const std::string& signature) const {
  if (!IsPostbackSigned(body, signature, secret_)) return Reply(401, "the signature is missing or wrong");
  const engine::Json json = engine::Json::parse(body, nullptr, false);
  // With exceptions off, unreadable text parses to a discarded value, which is not an object
  // either, so this one test covers both cases.
  if (!json.is_object()) return Reply(400, "the body must be a JSON object");
  const std::string playerId = IdField(json, "playerId");
  const std::string offerId = IdField(json, "offerId");
  if (playerId.empty() || offerId.empty()) return Reply(400, "\"playerId\" and \"offerId\" must be short texts");
  try {
    const OfferConfirmation confirmation = ConfirmOfferCompletion(store_, playerId, offerId, clock_());
    return Reply(confirmation.status, confirmation.message);
  } catch (const StoreError& error) {
    // The database's message goes to the log, while the provider gets a fixed text.
    engine::Log::Error(std::string("offer postback: ") + error.what());
    return Reply(500, "internal error");
  }
}

}  // namespace backend
