/*
 * Turns the offer wall's title data into a checked list of offers. FromTitleData parses the text
 * and passes each entry to ReadOffer, whose field readers either return a usable value or leave
 * through Fail. Since Fail throws, no partly read catalogue reaches the caller.
 */
#include "backend/offers/OfferCatalogue.h"

#include <set>
#include <stdexcept>

#include "engine/json/Json.h"

namespace backend {
namespace {

// Large enough for any real reward, and within the client's 32-bit reward field.
constexpr std::int64_t kMaxReward = 1'000'000'000;
constexpr std::int64_t kMaxHours = 366 * 24;

// For index 2 and key "reward" the message starts "OfferWallConfig: offers[2].reward"; an empty
// key names the entry itself.
[[noreturn]] void Fail(std::size_t index, const std::string& key, const std::string& why) {
  throw std::invalid_argument("OfferWallConfig: offers[" + std::to_string(index) + "]" +
                              (key.empty() ? "" : "." + key) + " " + why);
}

std::string Text(const engine::Json& offer, std::size_t index, const char* key) {
  const auto found = offer.find(key);
  // Missing and null both read as empty text, so ReadOffer tests the required fields for emptiness
  // itself.
  if (found == offer.end() || found->is_null()) return {};
  if (!found->is_string()) Fail(index, key, "must be text");
  return found->get<std::string>();
}

std::int64_t Int(const engine::Json& offer, std::size_t index, const char* key, std::int64_t high) {
  const auto found = offer.find(key);
  if (found == offer.end()) return 0;
  // The JSON library counts unsigned values as integers too, and converting one above INT64_MAX
  // would wrap it to a negative number. Unlike in Text, an explicit null is refused here; only a
  // missing field reads as 0.
  const bool tooLarge = found->is_number_unsigned() && found->get<std::uint64_t>() > INT64_MAX;
  if (!found->is_number_integer() || tooLarge) Fail(index, key, "must be a whole number");
  const std::int64_t value = found->get<std::int64_t>();
  if (value < 0 || value > high) Fail(index, key, "must be from 0 to " + std::to_string(high));
  return value;
}

std::string Address(const engine::Json& offer, std::size_t index, const char* key) {
  std::string address = Text(offer, index, key);
  if (!address.empty() && !IsHttpsAddress(address)) Fail(index, key, "must be an https address");
  return address;
}

CatalogueOffer ReadOffer(const engine::Json& offer, std::size_t index) {
  if (!offer.is_object()) Fail(index, "", "must be an object");
  CatalogueOffer read;
  read.title = Text(offer, index, "title");
  read.id = Text(offer, index, "id");
  if (read.id.empty()) Fail(index, "id", "must not be empty");
  read.titleId = Text(offer, index, "titleId");
  if (read.titleId.empty()) Fail(index, "titleId", "must not be empty");
  read.hoursLimit = Int(offer, index, "hoursLimit", kMaxHours);
  read.reward = Int(offer, index, "reward", kMaxReward);
  read.iconUrl = Address(offer, index, "iconUrl");
  read.storeUrl = Address(offer, index, "storeUrl");
  read.desc = Text(offer, index, "desc");
  return read;
}

}  // namespace

bool IsHttpsAddress(const std::string& address) {
  constexpr std::string_view kScheme = "https://";
  if (address.size() <= kScheme.size() || address.compare(0, kScheme.size(), kScheme) != 0) return false;
  const char host = address[kScheme.size()];
  if (host == '/' || host == ':' || host == '@' || host == '?' || host == '#') return false;
  for (const char c : address) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // refused as control characters.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return false;
  }
  return true;
}

const CatalogueOffer* OfferCatalogue::Find(const std::string& id) const {
  for (const CatalogueOffer& offer : offers) {
    // The result points into the vector, so it is valid only while the catalogue lives and its
    // list is unchanged.
    if (offer.id == id) return &offer;
  }
  return nullptr;
}

OfferCatalogue OfferCatalogue::FromTitleData(const std::string& text) {
  const engine::Json json = engine::Json::parse(text, nullptr, false);
  if (json.is_discarded()) throw std::invalid_argument("OfferWallConfig: not readable JSON");
  if (!json.is_object()) throw std::invalid_argument("OfferWallConfig: must be an object");
  OfferCatalogue catalogue;
  const auto offers = json.find("offers");
  // A missing or null list is a valid, empty catalogue and not an error.
  if (offers == json.end() || offers->is_null()) return catalogue;
  if (!offers->is_array()) throw std::invalid_argument("OfferWallConfig: offers must be a list");
  std::set<std::string> ids;
  for (std::size_t i = 0; i < offers->size(); ++i) {
    catalogue.offers.push_back(ReadOffer((*offers)[i], i));
    // The insert fails for an id already seen, so the error names the later of the two entries.
    if (!ids.insert(catalogue.offers.back().id).second) Fail(i, "id", "is used twice");
  }
  return catalogue;
}

}  // namespace backend
