/*
 * Turns ad events and the install referrer into cloud script calls. Ad handlers meet in
 * SendAdReport, which adds the player and build data; the referrer report waits for its provider
 * first. Services are fetched through stored functions at sending time, and a missing one ends the
 * report silently.
 */
#include "services/reports/BackendReports.h"

#include "core/app/IApp.h"
#include "core/manifest/BootConfig.h"
#include "engine/diagnostics/Log.h"
#include "ui/utils/AndroidUtils.h"

#include <exception>

#include <utility>

namespace Corvane::Playfab {

// The returned functions keep a pointer to the application, which must outlive them.
ReportServices ReportServices::Of(Core::IApp& app) {
  Core::IApp* owner = &app;
  return {
      [owner] { return owner->GetModule<Core::ICloudScriptManager>(); },
      [owner] { return owner->GetModule<Core::IInstallReferrerProvider>(); },
      [] {
        // A boot configuration that cannot be read is logged and reported as build 0, so the
        // report itself still goes out.
        try {
          return Core::BootConfig::Main()->buildNumber;
        } catch (const std::exception& error) {
          engine::Log::Error(error.what());
          return std::int32_t{0};
        }
      },
  };
}

BackendReports::BackendReports(Core::ICloudAuthentication& account, ReportServices services)
    : account(account), services(std::move(services)) {}

// Each call adds two subscriptions and keeps the earlier ones. The handlers use this object
// directly, which holds because the subscriptions are its members and end with it.
void BackendReports::ListenTo(Core::IAdsManager& ads) {
  subscriptions.push_back(ads.OnInterstitialWatched().SubscribeScoped([this] { Ads_OnInterstitialWatched(); }));
  subscriptions.push_back(ads.OnRewardedSuccessfully().SubscribeScoped(
      [this](const std::string& placement) { Ads_OnRewardedSuccessfully(placement); }));
}

void BackendReports::Ads_OnInterstitialWatched() { SendAdReport("ReportInterstitialAd", nullptr); }

void BackendReports::Ads_OnRewardedSuccessfully(const std::string& placement) {
  SendAdReport("ReportRewardedAd", &placement);
}

// A null placement marks an interstitial: its arguments are userId, advertisementId and
// buildNumber, while a rewarded ad also carries placement.
void BackendReports::SendAdReport(const std::string& function, const std::string* placement) {
  Core::ICloudScriptManager* cloudScript = services.cloudScript ? services.cloudScript() : nullptr;
  if (cloudScript == nullptr) return;
  Core::ICloudProfile* profile = account.Profile();
  if (profile == nullptr) return;
  engine::Json args{{"userId", profile->Id()}};
  if (placement != nullptr) args["placement"] = *placement;
  args["advertisementId"] = account.LoggedInCustomId();
  args["buildNumber"] = services.buildNumber();
  cloudScript->ExecuteCloudScript<EmptyResponse>(function, args, true, false);
}

void BackendReports::ReportInstallReferrer() {
  Core::IInstallReferrerProvider* referrers = services.referrers ? services.referrers() : nullptr;
  if (referrers == nullptr) return;
  // The provider may answer after this object is destroyed. The weak pointer expires with the
  // lifetime member, so the handler can tell before it touches any other member.
  std::weak_ptr<char> alive = lifetime;
  // Only success is handled: a rejected referrer sends nothing.
  referrers->GetReferrer()->Done([this, alive](const Core::IInstallReferrerProvider::Referrer& referrer) {
    if (alive.expired()) return;
    // Looked up after the answer, not before the wait, so a manager registered in the meantime is
    // used.
    Core::ICloudScriptManager* cloudScript = services.cloudScript ? services.cloudScript() : nullptr;
    if (cloudScript == nullptr) return;
    const engine::Json args{{"referrer", std::get<0>(referrer)},
                            {"buildNumber", services.buildNumber()},
                            {"isBricklyInstalled", Utils::UI::AndroidUtils::IsAppInstalled(clientPackage)}};
    cloudScript->ExecuteCloudScript<ReportReferrerResponse>("ReportInstallReferrer", args, true, false);
  });
}
}  // namespace Corvane::Playfab
