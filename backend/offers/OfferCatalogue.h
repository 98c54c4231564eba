#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace backend {

/// One offer of the offer wall as the server hands it out: the player earns `reward` Quibs once its provider has
/// confirmed the player did it, within `hoursLimit` hours of accepting it (0: no limit).
struct CatalogueOffer {
  std::string title;
  std::string id;
  std::string titleId;
  std::int64_t hoursLimit = 0;
  std::int64_t reward = 0;
  std::string iconUrl;   // empty or https
  std::string storeUrl;  // empty or https
  std::string desc;
};

/// The offers of the title data "OfferWallConfig" ({"offers": [...]}, in the order the wall lists them), checked whole
/// when read: a catalogue with one bad offer is refused entirely.
struct OfferCatalogue {
  std::vector<CatalogueOffer> offers;

  /// The offer `id`, or null. Ids are unique in a catalogue.
  const CatalogueOffer* Find(const std::string& id) const;

  /// Reads and checks the title-data value. Throws `std::invalid_argument` naming the first field at fault.
  static OfferCatalogue FromTitleData(const std::string& text);
};

/// True for an absolute "https://host..." address with no spaces or control characters.
bool IsHttpsAddress(const std::string& address);

}  // namespace backend
