#pragma once

#include "core/interfaces/IAdsManager.h"
#include "core/interfaces/ICloudAuthentication.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/interfaces/IInstallReferrerProvider.h"
#include "engine/events/Event.h"
#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Core {
class IApp;
}

namespace Corvane::Playfab {
/// The answer of "ReportInstallReferrer"; nothing reads it.
struct ReportReferrerResponse {
  std::int32_t code = 0;

  ENGINE_RECORD(ReportReferrerResponse, code)
};

/// The answer of the ad reports: a record without fields; nothing reads it.
struct EmptyResponse {
  ENGINE_RECORD(EmptyResponse)
};

/// The modules a report goes through, looked up at the moment of each report, so one that appears late is used
/// and a missing one skips the report.
struct ReportServices {
  std::function<Core::ICloudScriptManager*()> cloudScript;
  std::function<Core::IInstallReferrerProvider*()> referrers;
  /// The application's build number (the boot configuration's).
  std::function<std::int32_t()> buildNumber;

  /// The services of a running application: its modules and its boot configuration.
  static ReportServices Of(Core::IApp& app);
};

/// The login module's fire-and-forget reports to the backend: each interstitial watched, each rewarded ad
/// completed, and the install referrer after every successful login. The server stores them for the session's
/// player; no answer is read. An ad report while no profile is held is skipped: it would have no player to name.
/// Main thread, or wherever the ads module and the referrer provider call back.
class BackendReports {
 public:
  /// The store package whose presence the referrer report tells.
  static constexpr const char* clientPackage = "com.brickly.client";

  /// `account` (the login module) must outlive the reports.
  BackendReports(Core::ICloudAuthentication& account, ReportServices services);

  /// Sends the ad reports for the events of `ads` until the reports are destroyed.
  void ListenTo(Core::IAdsManager& ads);

  /// Sends "ReportInterstitialAd".
  void Ads_OnInterstitialWatched();
  /// Sends "ReportRewardedAd" with the placement.
  void Ads_OnRewardedSuccessfully(const std::string& placement);
  /// Asks the referrer provider, then sends "ReportInstallReferrer" with its referrer.
  void ReportInstallReferrer();

 private:
  void SendAdReport(const std::string& function, const std::string* placement);

  Core::ICloudAuthentication& account;
  ReportServices services;
  std::vector<engine::ScopedSubscription> subscriptions;
  std::shared_ptr<char> lifetime = std::make_shared<char>();
};
}  // namespace Corvane::Playfab
