/*
 * Gates the addresses of offers: a link must pass both the engine's web address test and an https
 * comparison before the platform opener gets it.
 */
#include "rewards/offerwall/OfferLinks.h"

#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/WebUrl.h"

#include <cctype>
#include <string>

namespace Corvane::Zentavo {
bool IsHttpsAddress(std::string_view address) {
  constexpr std::string_view scheme = "https://";
  if (address.size() <= scheme.size() || !engine::IsWebUrl(address)) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
  }
  return true;
}

bool OpenOfferStore(std::string_view offerId, std::string_view storeUrl) {
  if (storeUrl.empty()) return false;
  if (!IsHttpsAddress(storeUrl)) {
    engine::Log::Warning("The store link of offer {} is not an https address and is not opened", std::string(offerId));
    return false;
  }
  engine::Application::OpenURL(storeUrl);
  return true;
}
}  // namespace Corvane::Zentavo
