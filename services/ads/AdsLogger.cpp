/*
 * Turns the ads module's rewarded-load events into counts of slow loads and sends them to the
 * backend. A request event opens the one current request and starts a timer per bucket; a loaded
 * or failed event closes it, adds the buckets the timers missed and then tries to report. Timers
 * and the closing event count through the same per-request marks, so either may come first.
 */
#include "services/ads/AdsLogger.h"

#include "core/app/IApp.h"
#include "core/interfaces/CloudScriptResponse.h"
#include "core/manifest/BootConfig.h"
#include "engine/json/Json.h"

namespace Corvane::Ads {
// Services passed to the constructor win over the application's. The report clock starts here, so
// the first report goes out no sooner than 125 s after init.
Core::Ref<Core::Promise<>> AdsLogger::GetInitPromise() {
  if (App() != nullptr) {
    if (services.cloudScript == nullptr) services.cloudScript = App()->GetModule<Core::ICloudScriptManager>();
    if (services.adsManager == nullptr) services.adsManager = App()->GetModule<Core::IAdsManager>();
    if (services.serverTime == nullptr) services.serverTime = App()->ServerTime();
    if (services.timer == nullptr) services.timer = App()->Timer();
  }
  buildNumber = Core::BootConfig::Main()->buildNumber;
  if (services.adsManager != nullptr) {
    subscriptions.push_back(services.adsManager->OnRewardedAdRequested().SubscribeScoped([this] { OnRequested(); }));
    subscriptions.push_back(services.adsManager->OnRewardedAdLoaded().SubscribeScoped([this] { OnSettled(); }));
    subscriptions.push_back(services.adsManager->OnRewardedAdLoadingFailed().SubscribeScoped([this] { OnSettled(); }));
  }
  lastReportTime = Now();
  Core::Ref<Core::Promise<>> done = Core::Promise<>::Create();
  done->Resolve();
  return done;
}

// Without a server clock this is 0, so elapsed times stay 0, only the timers fill buckets, and no
// report falls due.
std::int64_t AdsLogger::Now() { return services.serverTime != nullptr ? services.serverTime->Now().Value() : 0; }

void AdsLogger::OnRequested() {
  const std::int32_t id = autoId++;
  currentRequest = AdRequest{Now(), id, {}};
  ++totalRequests;
  if (services.timer == nullptr) return;
  const Core::LifetimeFlag::Watch watch = alive.Watched();
  for (std::size_t bucket = 0; bucket < bucketSeconds.size(); ++bucket) {
    services.timer->WaitForUnscaled(static_cast<float>(bucketSeconds[bucket]))->Done([this, watch, id, bucket] {
      // The id check drops timers of a load that has ended or been replaced by a newer one.
      if (watch.IsAlive() && currentRequest && currentRequest->id == id) Count(bucket);
    });
  }
}

void AdsLogger::Count(std::size_t bucket) {
  if (currentRequest->counted[bucket]) return;
  currentRequest->counted[bucket] = true;
  ++requestsAfter[bucket];
}

void AdsLogger::OnSettled() {
  if (!currentRequest) return;
  // Timed checks that were late (the app was suspended) are caught up by the server clock.
  const std::int64_t elapsed = Now() - currentRequest->startTime;
  // The comparison is strict: 25 s fills the 10 and 20 buckets, while exactly 20 s fills only the
  // 10 one here.
  for (std::size_t bucket = 0; bucket < bucketSeconds.size(); ++bucket) {
    if (elapsed > bucketSeconds[bucket]) Count(bucket);
  }
  currentRequest.reset();
  TryReport();
}

void AdsLogger::TryReport() {
  const std::int64_t now = Now();
  if (now - lastReportTime < reportFrequency || totalRequests == 0) return;
  // Set before the answer is known, so a refused report waits another 125 s; its counts stay and
  // go out with the next one.
  lastReportTime = now;
  if (services.cloudScript == nullptr) return;
  engine::Json report = engine::Json::object();
  report["requests"] = totalRequests;
  report["timeout10Sec"] = requestsAfter[0];
  report["timeout20Sec"] = requestsAfter[1];
  report["timeout30Sec"] = requestsAfter[2];
  report["timeout60Sec"] = requestsAfter[3];
  report["buildNumber"] = buildNumber;
  const Core::LifetimeFlag::Watch watch = alive.Watched();
  services.cloudScript->ExecuteCloudScript<Core::CloudScriptResponse>("ReportRewardedAdRequest", report, false, false)
      ->Done([this, watch](const std::pair<Core::CloudScriptResponse, Core::CloudScriptResponseCode>& answer) {
        if (!watch.IsAlive() || answer.second != Core::CloudScriptResponseCode::OK) return;
        totalRequests = 0;
        requestsAfter = {};
      });
}
}  // namespace Corvane::Ads
