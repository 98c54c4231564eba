#pragma once

#include "core/shareddata/OfferData.h"
#include "core/shareddata/OfferStatus.h"

#include <chrono>
#include <cstdint>

namespace Corvane::Zentavo {
/// Seconds left to complete an accepted, unfinished offer with a time limit, at server time `now` (Unix seconds);
/// negative once the limit has passed. Zero for any other offer.
std::chrono::seconds OfferTimeLeft(const SharedData::OfferData& offer, std::int64_t now);

/// An accepted offer with a time limit whose time left is 0 or less. An offer without a limit never expires.
bool OfferExpired(const SharedData::OfferData& offer, std::int64_t now);

/// Where the offer stands at server time `now`: deleted, then completed (claimed or not), then accepted (running or
/// expired), else available.
SharedData::OfferStatus OfferStatusAt(const SharedData::OfferData& offer, std::int64_t now);
}  // namespace Corvane::Zentavo
