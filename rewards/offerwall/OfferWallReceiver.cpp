/*
 * Carries offer ids through two saved lists. A failed report puts its id on the pending list and
 * starts the retry timer; a confirmed one moves the id to the completed list and raises the event.
 * Init loads the lists and reports the pending ids again, and the timer leads back to that same
 * step.
 */
#include "rewards/offerwall/OfferWallReceiver.h"

#include "core/app/IApp.h"
#include "core/interfaces/CloudScriptResponseCode.h"
#include "core/promises/Error.h"

#include <algorithm>

namespace Corvane::OfferWall {
using Core::CloudScriptResponseCode;
using Core::Promise;
using Core::Ref;

namespace {
bool Holds(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

OfferWallReceiver::OfferWallReceiver(Services services) : services(services) {}

Ref<Promise<>> OfferWallReceiver::GetInitPromise() {
  if (App() != nullptr) {
    if (services.cloudScript == nullptr) services.cloudScript = App()->GetModule<Core::ICloudScriptManager>();
    if (services.cache == nullptr) services.cache = App()->Serializator();
    if (services.timer == nullptr) services.timer = App()->Timer();
  }
  if (services.cache != nullptr) {
    if (!services.cache->Exists<OfferWallCache>()) services.cache->Serialize(OfferWallCache{});
    // If no record can be read back, the receiver starts with empty lists.
    cache = services.cache->Deserialize<OfferWallCache>().value_or(OfferWallCache{});
  }
  Ref<Promise<>> init = Promise<>::Create();
  // Resolved before the pending ids are reported, so start-up does not wait for their answers.
  init->Resolve();
  TryToCompletePendingOffers();
  return init;
}

Ref<Core::IPromise<>> OfferWallReceiver::CompleteOffer(const std::string& id) {
  if (Holds(cache.completedOffers, id)) return Promise<>::Rejected(Core::MakeError("Offer already completed"));
  Ref<Promise<>> done = Promise<>::Create();
  // An id that is already pending is neither added nor saved again; TryToCompletePendingOffers
  // arranges its next retry.
  auto failed = [this, id, done](const std::string& reason) {
    if (!Holds(cache.pendingOffers, id)) {
      cache.pendingOffers.push_back(id);
      Save();
      RetryLater();
    }
    done->Reject(Core::MakeError(reason));
  };
  // Without the script module the report fails at once, yet the id is still kept for a later try.
  if (services.cloudScript == nullptr) {
    failed(Core::CloudScriptResponseCodeName(CloudScriptResponseCode::NotLoggedIn));
    return done;
  }
  std::weak_ptr<char> alive = lifetime;
  services.cloudScript
      ->ExecuteCloudScript<CompleteOfferResponse>("CompleteOfferWallAction", CompleteOfferRequest{id}, true, false)
      ->Done([this, alive, id, done, failed](const std::pair<CompleteOfferResponse, CloudScriptResponseCode>& answer) {
        if (alive.expired()) return;
        if (answer.second != CloudScriptResponseCode::OK) {
          return failed(Core::CloudScriptResponseCodeName(answer.second));
        }
        if (answer.first.code != 200) {
          return failed(answer.first.error.empty() ? std::to_string(answer.first.code) : answer.first.error);
        }
        // Two reports of one id can be on their way at once; only the first confirmation counts.
        if (Holds(cache.completedOffers, id)) return done->Resolve();
        done->Resolve();
        // The id changes lists before the save, and the save comes before the event, so a handler
        // that reads Cache or reports the id again finds it completed.
        std::erase(cache.pendingOffers, id);
        cache.completedOffers.push_back(id);
        Save();
        onOfferCompleted.Raise(std::pair<std::string, std::int32_t>(id, answer.first.reward));
      });
  return done;
}

void OfferWallReceiver::TryToCompletePendingOffers() {
  if (cache.pendingOffers.empty()) return;
  // Walks a copy because CompleteOffer may change the pending list during the loop, which would
  // invalidate iterators into it.
  const std::vector<std::string> pending = cache.pendingOffers;
  for (const std::string& id : pending) CompleteOffer(id);
  // Ids whose answers are still under way count as pending, so the timer starts for them too. If
  // they are confirmed meanwhile, the next round finds an empty list and the cycle ends.
  if (!cache.pendingOffers.empty()) RetryLater();
}

void OfferWallReceiver::RetryLater() {
  if (services.timer == nullptr || retryWaiting) return;
  retryWaiting = true;
  std::weak_ptr<char> alive = lifetime;
  services.timer->WaitForUnscaled(RetrySeconds)->Done([this, alive] {
    if (alive.expired()) return;
    // Cleared before the retry; otherwise RetryLater would return early and the cycle would stop
    // after one round.
    retryWaiting = false;
    TryToCompletePendingOffers();
  });
}

void OfferWallReceiver::Save() {
  // Without a serializer the lists last only as long as the receiver.
  if (services.cache != nullptr) services.cache->Serialize(cache);
}
}  // namespace Corvane::OfferWall
