#pragma once

#include "core/events/HandlerList.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/IPromise.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Corvane::Core {
/// Completions of offers.
class IOfferWallReceiver : public virtual IModule {
 public:
  /// Raised with (offer id, reward).
  virtual HandlerList<const std::pair<std::string, std::int32_t>&>& OnOfferCompleted() = 0;
  /// Reports an offer as completed to the backend.
  virtual Ref<IPromise<>> CompleteOffer(const std::string& id) = 0;
};
}  // namespace Corvane::Core
