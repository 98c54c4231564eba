#pragma once

#include "core/interfaces/IAnalyticsManager.h"
#include "core/modules/BehaviourModule.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::Analytics {
/// Base of the hub's back-ends: a component module on which every analytics operation does nothing, so that each
/// back-end overrides only what it sends.
class AnalyticsBackend : public Core::BehaviourModule, public Core::IAnalyticsManager {
 public:
  void LogEvent(const std::string&, const std::vector<std::pair<std::string, std::any>>&) override {}
  void LogPurchase(const std::string&, const std::string&, double, const std::string&) override {}
  void LogFirstPurchase(const std::string&) override {}
  void LogRewardedVideoStarted(const std::string&) override {}
  void LogFirstAdWatched(const std::string&) override {}
  void LogRewardedVideoSuccess(const std::string&) override {}
  void LogRewardedVideoAttemptToShow(const std::string&) override {}
  void LogInterstitialWatched() override {}
  void LogRewardedVideoError(const std::string&, const std::string&, const std::string&) override {}
  void LogLevelUp(std::int32_t) override {}
};
}  // namespace Corvane::Analytics
