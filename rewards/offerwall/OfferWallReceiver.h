#pragma once

#include "core/events/HandlerList.h"
#include "core/interfaces/ICloudConfigManager.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/interfaces/IOfferWallReceiver.h"
#include "core/interfaces/ISerializator.h"
#include "core/interfaces/ITimer.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleAttributes.h"
#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::OfferWall {
/// The receiver's collaborators; modules left null are looked up from the application at init.
struct OfferWallReceiverServices {
  Core::ICloudScriptManager* cloudScript = nullptr;
  Core::ISerializator* cache = nullptr;
  Core::ITimer* timer = nullptr;
};

/// Reports completed offer-wall actions to the backend ("CompleteOfferWallAction" with the offer's id) and announces
/// each one the server confirms, with the reward it granted. The ids done and those still waiting are kept on the
/// device, so a report that failed is tried again every 10 s of real time (one timer for all of them), across
/// restarts, until the server confirms it; a confirmed id is never reported again. Main thread only.
class OfferWallReceiver : public Core::Module, public Core::IOfferWallReceiver {
 public:
  using DependsOnModules = Core::ModuleList<Core::ICloudConfigManager, Core::ICloudScriptManager>;
  using Services = OfferWallReceiverServices;

  /// Seconds of real time between retries of the waiting ids.
  static constexpr float RetrySeconds = 10.0f;

  /// The lists the receiver keeps on the device, in the order their ids got there.
  struct OfferWallCache {
    std::vector<std::string> completedOffers;
    std::vector<std::string> pendingOffers;

    ENGINE_RECORD(OfferWallCache, completedOffers, pendingOffers)
  };

  /// The server's answer to a report.
  struct CompleteOfferResponse {
    std::int32_t code = 0;
    std::string error;
    std::int32_t reward = 0;

    ENGINE_RECORD(CompleteOfferResponse, code, error, reward)
  };

  /// The report's argument.
  struct CompleteOfferRequest {
    std::string offerId;

    ENGINE_RECORD(CompleteOfferRequest, offerId)
  };

  explicit OfferWallReceiver(Services services = {});

  Core::HandlerList<const std::pair<std::string, std::int32_t>&>& OnOfferCompleted() override {
    return onOfferCompleted.Subscribers();
  }
  /// Rejects with "Offer already completed" for a confirmed id, without a call; otherwise reports it and resolves
  /// once the server confirms, or rejects with the server's error (or the answer code's name) and keeps it waiting.
  Core::Ref<Core::IPromise<>> CompleteOffer(const std::string& id) override;

  /// Reports every waiting id again, and comes back in 10 s while any still waits.
  void TryToCompletePendingOffers();

  const OfferWallCache& Cache() const { return cache; }

 protected:
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  void Save();
  /// Arranges the next retry unless one is already waiting: one timer serves every waiting id.
  void RetryLater();

  Core::EventSource<const std::pair<std::string, std::int32_t>&> onOfferCompleted;
  Services services;
  OfferWallCache cache;
  bool retryWaiting = false;
  std::shared_ptr<char> lifetime = std::make_shared<char>();
};
}  // namespace Corvane::OfferWall
