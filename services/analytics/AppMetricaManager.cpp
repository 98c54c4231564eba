/*
 * Forwards a rewarded success and a closed interstitial to the plugin's process-wide client,
 * without going through the appMetrica reference, which is only described as a field.
 */
#include "services/analytics/AppMetricaManager.h"

#include "engine/assets/FieldVisitor.h"
#include "packages/analytics/AppMetrica.h"

namespace Corvane::Analytics {
// The placement is dropped, so successes from different placements share one event name.
void AppMetricaManager::LogRewardedVideoSuccess(const std::string& /*placementId*/) {
  packages::analytics::AppMetrica::Instance().ReportEvent("rewarded_ad_success");
}

void AppMetricaManager::LogInterstitialWatched() {
  packages::analytics::AppMetrica::Instance().ReportEvent("interstitial_watched");
}

void AppMetricaManager::Describe(engine::FieldVisitor& visitor) {
  AnalyticsBackend::Describe(visitor);
  visitor.Field("appMetrica", appMetrica);
}
}  // namespace Corvane::Analytics
