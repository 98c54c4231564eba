#pragma once

#include "core/interfaces/Wallet.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/IPromise.h"
#include "core/shareddata/Offer.h"
#include "core/shareddata/OfferData.h"
#include "core/shareddata/OfferStatus.h"

#include <chrono>
#include <utility>
#include <vector>

namespace Corvane::Core {
/// The platform's own offer wall.
class ICustomOfferWall : public virtual IModule {
 public:
  /// The offers with the player's state.
  virtual std::vector<SharedData::OfferData> GetOffers() = 0;
  /// Accepts an offer on the backend.
  virtual Ref<IPromise<SharedData::OfferData>> AcceptOffer(const SharedData::Offer& offer) = 0;
  /// Reloads the offers from the backend.
  virtual Ref<IPromise<>> FetchOffersData() = 0;
  /// Time left to complete an accepted offer.
  virtual std::chrono::seconds GetTimeLeft(const SharedData::OfferData& offerData) = 0;
  virtual SharedData::OfferStatus GetStatus(const SharedData::OfferData& offerData) = 0;
  /// Removes an offer for the player.
  virtual Ref<IPromise<>> DeleteOffer(const SharedData::Offer& offer) = 0;
  /// Claims a completed offer's reward; resolves with the new wallet and offer state.
  virtual Ref<IPromise<std::pair<Wallet, SharedData::OfferData>>> ClaimOfferReward(const SharedData::Offer& offer) = 0;
};
}  // namespace Corvane::Core
