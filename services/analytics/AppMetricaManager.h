#pragma once

#include "engine/core/ObjectRef.h"
#include "services/analytics/AnalyticsBackend.h"

namespace Corvane::Analytics {
/// The AppMetrica back-end: reports "rewarded_ad_success" for a rewarded success and "interstitial_watched" for a
/// closed interstitial, both by name alone; every other call sends nothing.
class AppMetricaManager : public AnalyticsBackend {
  ENGINE_TYPE(AppMetricaManager)

 public:
  void LogRewardedVideoSuccess(const std::string& placementId) override;
  void LogInterstitialWatched() override;

  void Describe(engine::FieldVisitor& visitor) override;

  /// The object of the AppMetrica plugin next to the module; the plugin itself reports through its process-wide
  /// client.
  engine::ObjectRef<engine::GameObject> appMetrica;
};
}  // namespace Corvane::Analytics
