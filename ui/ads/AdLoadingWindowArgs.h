#pragma once

#include "core/interfaces/IAdsManager.h"

#include <cstdint>
#include <string>

namespace Corvane::Windows {
/// What `AdLoadingWindow` asks for and of whom.
struct AdLoadingWindowArgs {
  /// The placement passed to the ads module.
  std::string placementId;
  /// Real-time wait before each retry, in seconds.
  float delayBetweenAttempts = 2.0f;
  /// Retries after the first request.
  std::int32_t attemptsCount = 5;
  /// The ads module that shows the advert; it outlives the window.
  Core::IAdsManager* adsManager = nullptr;
};
}  // namespace Corvane::Windows
