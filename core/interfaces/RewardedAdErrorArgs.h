#pragma once

#include "engine/json/JsonRecord.h"

#include <string>

namespace Corvane::Core {
/// Why a rewarded advert failed to show.
struct RewardedAdErrorArgs {
  std::string placementId;
  std::string errorType;
  std::string errorMessage;

  ENGINE_RECORD(RewardedAdErrorArgs, placementId, errorType, errorMessage)
};
}  // namespace Corvane::Core
