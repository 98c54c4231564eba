/*
 * Keeps a local list of offers that mirrors the backend and talks to it through named cloud script
 * calls. A fetch replaces the whole list; accept, delete and claim send the offer's two ids and,
 * on success, put the returned state into the matching entry through UpdateOffer. FailureOf judges
 * the three per-offer answers in one way. Answer callbacks first check the lifetime flag, since an
 * answer can arrive after the module is gone. The clock for throttling, time left and status comes
 * from ServerNow.
 */
#include "rewards/offerwall/ZentavoOfferWall.h"

#include "core/app/IApp.h"
#include "core/interfaces/IServerTime.h"
#include "core/promises/Error.h"
#include "core/serialization/RecordType.h"
#include "rewards/offerwall/OfferLinks.h"
#include "rewards/offerwall/OfferState.h"
#include "rewards/offerwall/OfferWallRecords.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Corvane::Zentavo {
using Core::CloudScriptResponseCode;
using Core::ICloudScriptManager;
using Core::IPromise;
using Core::MakeError;
using Core::Promise;
using Core::Ref;
using SharedData::Offer;
using SharedData::OfferData;

namespace {
constexpr const char* NoResponse = "No response";

OfferRequest RequestFor(const Offer& offer) { return OfferRequest{offer.id, offer.titleId}; }

/// The typed answer of a call, or null when the call brought none.
template <class T>
const T* AnswerOf(const ICloudScriptManager::RawResult& raw) {
  // The payload is type-erased and the cast is unchecked, so T has to be the record type passed to
  // ExecuteCloudScript for the same call.
  return static_cast<const T*>(raw.first.get());
}

/// Why an answer about one offer is not a success: no answer, the call's code, or the server's own refusal (its
/// error text, else its code); nothing for a success (code 200).
template <class T>
std::optional<std::string> FailureOf(CloudScriptResponseCode code, const T* answer) {
  // The order matters: the answer is read only once the call is OK and a record exists. An answer
  // with code 409 and no error text gives "409".
  if (code != CloudScriptResponseCode::OK) return std::string(Core::CloudScriptResponseCodeName(code));
  if (answer == nullptr) return std::string(NoResponse);
  if (answer->code == 200) return std::nullopt;
  return answer->error.empty() ? std::to_string(answer->code) : answer->error;
}
}  // namespace

ZentavoOfferWall::ZentavoOfferWall(Services services) : services(std::move(services)) {}

// Init resolves whether the first fetch succeeds or fails, so a backend error leaves the module
// running with an empty list. The script manager has to be looked up before that fetch, because
// the fetch needs it.
Ref<Promise<>> ZentavoOfferWall::GetInitPromise() {
  if (services.cloudScript == nullptr && App() != nullptr) {
    services.cloudScript = App()->GetModule<ICloudScriptManager>();
  }
  Ref<Promise<>> init = Promise<>::Create();
  FetchOffersData()->Always([init] { init->Resolve(); });
  return init;
}

// Gives 0 when neither the injected clock nor the application's server time is there.
std::int64_t ZentavoOfferWall::ServerNow() const {
  if (services.serverNow) return services.serverNow();
  Core::IServerTime* time = App() != nullptr ? App()->ServerTime() : nullptr;
  return time != nullptr ? time->Now().Value() : 0;
}

// Hands out copies, so callers can keep the result across later fetches.
std::vector<OfferData> ZentavoOfferWall::GetOffers() {
  std::vector<OfferData> shown;
  std::copy_if(offers.begin(), offers.end(), std::back_inserter(shown),
               [](const OfferData& offer) { return !offer.data.deleted; });
  return shown;
}

Ref<IPromise<>> ZentavoOfferWall::FetchOffersData() {
  const std::int64_t now = ServerNow();
  // With a last fetch at 100, a call at 109 keeps the list (9 < 10) and one at 110 asks the
  // backend again.
  if (now - lastFetchTime < minTimeBetweenDataFetch) return Promise<>::Resolved();
  if (services.cloudScript == nullptr) {
    return Promise<>::Rejected(MakeError(Core::CloudScriptResponseCodeName(CloudScriptResponseCode::NotLoggedIn)));
  }
  Ref<Promise<>> done = Promise<>::Create();
  services.cloudScript
      ->ExecuteCloudScript("GetOfferWalls", engine::Json(nullptr), Core::RecordType::Of<GetOfferWallDataRequest>(),
                           false, false)
      ->Done([this, watch = alive.Watched(), done](const ICloudScriptManager::RawResult& raw) {
        if (!watch.IsAlive()) return;
        const auto* answer = AnswerOf<GetOfferWallDataRequest>(raw);
        // An answer without a list counts as a failure, so the offers held so far are not wiped; a
        // present but empty list does replace them.
        if (raw.second != CloudScriptResponseCode::OK || answer == nullptr || !answer->offers.present) {
          const std::string reason =
              raw.second != CloudScriptResponseCode::OK ? Core::CloudScriptResponseCodeName(raw.second) : NoResponse;
          LogWarning("Offers fetch failed: " + reason);
          done->Reject(MakeError(reason));
          return;
        }
        // Stamped on success only and at the time of the answer, so a failed fetch does not start
        // a new wait.
        lastFetchTime = ServerNow();
        offers = answer->offers.items;
        done->Resolve();
      });
  return done;
}

// Matches on both ids and overwrites the entry's data in place, so the list order stays. The
// returned pointer goes stale when a fetch replaces offers; callers copy from it right away.
const OfferData* ZentavoOfferWall::UpdateOffer(const OfferData::Data& data) {
  auto found = std::find_if(offers.begin(), offers.end(), [&](const OfferData& offer) {
    return offer.data.id == data.id && offer.data.titleId == data.titleId;
  });
  if (found == offers.end()) return nullptr;
  found->data = data;
  return &*found;
}

Ref<IPromise<OfferData>> ZentavoOfferWall::AcceptOffer(const Offer& offer) {
  if (services.cloudScript == nullptr) {
    return Promise<OfferData>::Rejected(
        MakeError(Core::CloudScriptResponseCodeName(CloudScriptResponseCode::NotLoggedIn)));
  }
  Ref<Promise<OfferData>> done = Promise<OfferData>::Create();
  // The callback captures its own copy of the offer, because the id and the store address are
  // still needed when the answer arrives.
  services.cloudScript
      ->ExecuteCloudScript("AcceptOffer", engine::JsonUtility::ToJsonTree(RequestFor(offer)),
                           Core::RecordType::Of<AcceptOfferRequest>(), true, false)
      ->Done([this, watch = alive.Watched(), done, offer](const ICloudScriptManager::RawResult& raw) {
        if (!watch.IsAlive()) return;
        const auto* answer = AnswerOf<AcceptOfferRequest>(raw);
        if (const std::optional<std::string> failure = FailureOf(raw.second, answer)) {
          done->Reject(MakeError(*failure));
          return;
        }
        const OfferData* updated = UpdateOffer(answer->offer);
        done->Resolve(updated != nullptr ? *updated : OfferData{});
        // Only once the server has taken the offer on.
        OpenOfferStore(offer.id, offer.storeUrl);
      });
  return done;
}

// A deleted offer is not erased from offers: the server's returned state replaces the entry, and
// GetOffers leaves it out once that state has deleted set.
Ref<IPromise<>> ZentavoOfferWall::DeleteOffer(const Offer& offer) {
  if (services.cloudScript == nullptr) {
    return Promise<>::Rejected(MakeError(Core::CloudScriptResponseCodeName(CloudScriptResponseCode::NotLoggedIn)));
  }
  Ref<Promise<>> done = Promise<>::Create();
  services.cloudScript
      ->ExecuteCloudScript("DeleteOffer", engine::JsonUtility::ToJsonTree(RequestFor(offer)),
                           Core::RecordType::Of<AcceptOfferRequest>(), true, false)
      ->Done([this, watch = alive.Watched(), done](const ICloudScriptManager::RawResult& raw) {
        if (!watch.IsAlive()) return;
        const auto* answer = AnswerOf<AcceptOfferRequest>(raw);
        if (const std::optional<std::string> failure = FailureOf(raw.second, answer)) {
          done->Reject(MakeError(*failure));
          return;
        }
        UpdateOffer(answer->offer);
        done->Resolve();
      });
  return done;
}

Ref<IPromise<std::pair<Core::Wallet, OfferData>>> ZentavoOfferWall::ClaimOfferReward(const Offer& offer) {
  using Paid = std::pair<Core::Wallet, OfferData>;
  if (services.cloudScript == nullptr) {
    return Promise<Paid>::Rejected(MakeError(Core::CloudScriptResponseCodeName(CloudScriptResponseCode::NotLoggedIn)));
  }
  Ref<Promise<Paid>> done = Promise<Paid>::Create();
  services.cloudScript
      ->ExecuteCloudScript("ClaimOfferReward", engine::JsonUtility::ToJsonTree(RequestFor(offer)),
                           Core::RecordType::Of<ClaimOfferRewardRequest>(), true, false)
      ->Done([this, watch = alive.Watched(), done](const ICloudScriptManager::RawResult& raw) {
        if (!watch.IsAlive()) return;
        const auto* answer = AnswerOf<ClaimOfferRewardRequest>(raw);
        if (const std::optional<std::string> failure = FailureOf(raw.second, answer)) {
          done->Reject(MakeError(*failure));
          return;
        }
        Core::IWalletManager* wallet = services.wallet;
        if (wallet == nullptr && App() != nullptr) wallet = App()->GetModule<Core::IWalletManager>();
        // The wallet is given the paid balance before the promise resolves, so handlers of the
        // claim run after the refresh was asked for.
        if (wallet != nullptr) wallet->ForceRefresh(answer->wallet.quibCredits);
        const OfferData* updated = UpdateOffer(answer->offer);
        done->Resolve(Paid(answer->wallet, updated != nullptr ? *updated : OfferData{}));
      });
  return done;
}

std::chrono::seconds ZentavoOfferWall::GetTimeLeft(const OfferData& offerData) {
  return OfferTimeLeft(offerData, ServerNow());
}

SharedData::OfferStatus ZentavoOfferWall::GetStatus(const OfferData& offerData) {
  return OfferStatusAt(offerData, ServerNow());
}
}  // namespace Corvane::Zentavo
