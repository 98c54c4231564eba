#pragma once

#include "core/interfaces/CloudScriptResponseCode.h"
#include "core/interfaces/ICloudConfigManager.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/interfaces/ICustomOfferWall.h"
#include "core/interfaces/IWalletManager.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleAttributes.h"
#include "core/promises/Promise.h"
#include "core/shareddata/OfferData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corvane::Zentavo {
/// The module's collaborators; those left null or empty are taken from the application.
struct ZentavoOfferWallServices {
  Core::ICloudScriptManager* cloudScript = nullptr;
  /// Told the balance a claim paid; the application's wallet module, looked up at each claim, when null.
  Core::IWalletManager* wallet = nullptr;
  /// The server's Unix time in seconds; the server-time module's when empty.
  std::function<std::int64_t()> serverNow;
};

/// The in-app offer wall: the offers the backend hands out with the player's state of each, fetched at most once per
/// 10 s of server time, and the player's accept, delete and claim, each judged by the server. The module keeps the
/// last list it received and changes an offer only from a server answer; a failure changes nothing. Main thread
/// only.
class ZentavoOfferWall : public Core::Module, public Core::ICustomOfferWall {
 public:
  using DependsOnModules = Core::ModuleList<Core::ICloudScriptManager, Core::ICloudConfigManager>;
  using Services = ZentavoOfferWallServices;

  /// Seconds of server time within which a fetch keeps the list it has.
  static constexpr std::int64_t minTimeBetweenDataFetch = 10;

  explicit ZentavoOfferWall(Services services = {});

  /// The offers not deleted by the player, in the server's order.
  std::vector<SharedData::OfferData> GetOffers() override;
  /// Resolves with the offer's new state (a default record when the offer is no longer listed), then opens its store
  /// address when it has an https one.
  Core::Ref<Core::IPromise<SharedData::OfferData>> AcceptOffer(const SharedData::Offer& offer) override;
  /// Resolves once the list is current; rejects with the server-function code's name when the fetch failed.
  Core::Ref<Core::IPromise<>> FetchOffersData() override;
  std::chrono::seconds GetTimeLeft(const SharedData::OfferData& offerData) override;
  SharedData::OfferStatus GetStatus(const SharedData::OfferData& offerData) override;
  Core::Ref<Core::IPromise<>> DeleteOffer(const SharedData::Offer& offer) override;
  /// Sets the wallet to the paid balance and resolves with it and the offer's new state.
  Core::Ref<Core::IPromise<std::pair<Core::Wallet, SharedData::OfferData>>> ClaimOfferReward(
      const SharedData::Offer& offer) override;

  /// Every offer of the last successful fetch, deleted ones too.
  const std::vector<SharedData::OfferData>& AllOffers() const { return offers; }

 protected:
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  /// Replaces the state of the listed offer with the same ids; null when none is listed.
  const SharedData::OfferData* UpdateOffer(const SharedData::OfferData::Data& data);
  std::int64_t ServerNow() const;

  std::vector<SharedData::OfferData> offers;
  Services services;
  std::int64_t lastFetchTime = 0;
  Core::LifetimeFlag alive;
};
}  // namespace Corvane::Zentavo
