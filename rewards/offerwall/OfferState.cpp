/*
 * Derives an offer's countdown and status from its record and the caller's time, keeping no state
 * of its own.
 */
#include "rewards/offerwall/OfferState.h"

namespace Corvane::Zentavo {
using SharedData::OfferData;
using SharedData::OfferStatus;

std::chrono::seconds OfferTimeLeft(const OfferData& offer, std::int64_t now) {
  if (offer.data.startTimestamp == 0 || offer.data.completed || offer.config.hoursLimit == 0) {
    return std::chrono::seconds(0);
  }
  // Widened first, so the multiplication runs in 64 bits. A 2-hour limit started at 1000 and read
  // at 4600 leaves 7200 - 3600 = 3600 seconds.
  const std::int64_t limit = static_cast<std::int64_t>(offer.config.hoursLimit) * 3600;
  return std::chrono::seconds(limit - (now - offer.data.startTimestamp));
}

bool OfferExpired(const OfferData& offer, std::int64_t now) {
  if (offer.config.hoursLimit == 0) return false;
  return OfferTimeLeft(offer, now).count() <= 0;
}

OfferStatus OfferStatusAt(const OfferData& offer, std::int64_t now) {
  if (offer.data.deleted) return OfferStatus::Deleted;
  if (offer.data.completed) return offer.data.claimed ? OfferStatus::Completed : OfferStatus::RewardAvailable;
  // Expiry is asked only here, after completion and start are known: OfferTimeLeft also gives 0
  // for unstarted or completed offers, which would read as expired.
  if (offer.data.startTimestamp != 0) return OfferExpired(offer, now) ? OfferStatus::Expired : OfferStatus::InProgress;
  return OfferStatus::Available;
}
}  // namespace Corvane::Zentavo
