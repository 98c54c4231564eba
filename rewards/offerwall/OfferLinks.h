#pragma once

#include <string_view>

namespace Corvane::Zentavo {
/// True for an absolute https address that is safe to hand to the platform's opener or downloader as one argument
/// (see `engine::IsWebUrl`). Offer addresses come from the server, so nothing else is opened or fetched.
bool IsHttpsAddress(std::string_view address);

/// Opens an offer's store address with the platform's opener. An empty address does nothing; one that is not https
/// is logged as a warning and not opened. True when the opener was asked.
bool OpenOfferStore(std::string_view offerId, std::string_view storeUrl);
}  // namespace Corvane::Zentavo
