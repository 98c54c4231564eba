#pragma once

#include "core/app/App.h"
#include "core/interfaces/IAdsLogger.h"
#include "core/interfaces/IAdsManager.h"
#include "core/interfaces/IAnalyticsManager.h"
#include "core/interfaces/ICloudAuthentication.h"
#include "core/interfaces/ICloudConfigManager.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/interfaces/ICustomOfferWall.h"
#include "core/interfaces/IInstallReferrerProvider.h"
#include "core/interfaces/INotificationsManager.h"
#include "core/interfaces/IOfferWall.h"
#include "core/interfaces/IOfferWallReceiver.h"
#include "core/interfaces/IPrivacyPolicyProvider.h"
#include "core/interfaces/IProgressTracker.h"
#include "core/interfaces/IRateUsManager.h"
#include "core/interfaces/IWalletManager.h"

namespace ZentavoSDK {

/// The rewards SDK's application: the framework's container with one cached accessor per SDK service. Each accessor
/// looks its module up once it is needed and keeps it; a module the application lacks, or one whose start failed,
/// reads as null (and the lookup logs "Cannot get module ..."). Main thread only.
class ZentavoApp : public Corvane::Core::App<ZentavoApp> {
 public:
  Corvane::Core::IProgressTracker* Progress() { return Live(progressTracker); }
  Corvane::Core::ICloudAuthentication* Auth() { return Live(auth); }
  Corvane::Core::IWalletManager* Wallet() { return Live(wallet); }
  Corvane::Core::ICloudScriptManager* Script() { return Live(script); }
  Corvane::Core::ICloudConfigManager* CloudConfig() { return Live(cloudConfig); }
  Corvane::Core::IPrivacyPolicyProvider* Privacy() { return Live(privacyPolicy); }
  Corvane::Core::IAdsManager* Ads() { return Live(ads); }
  Corvane::Core::IAnalyticsManager* Analytics() { return Live(analytics); }
  Corvane::Core::INotificationsManager* Notifications() { return Live(notifications); }
  Corvane::Core::IInstallReferrerProvider* InstallReferrer() { return Live(installReferrer); }
  Corvane::Core::IRateUsManager* RateUs() { return Live(rateUsManager); }
  Corvane::Core::IOfferWall* OfferWall() { return Live(offerWall); }
  Corvane::Core::IOfferWallReceiver* OfferWallReceiver() { return Live(offerWallReceiver); }
  Corvane::Core::IAdsLogger* AdsLogger() { return Live(adsLogger); }
  Corvane::Core::ICustomOfferWall* CustomOfferWall() { return Live(customOfferWall); }

  /// The running application, or null before the first boot and after an unload.
  static ZentavoApp* Running() { return Exists() ? Main() : nullptr; }

 private:
  friend class Corvane::Core::App<ZentavoApp>;
  ZentavoApp() = default;

  /// The cached module, or the first registered one whose start has not failed.
  template <class I>
  I* Live(I*& cache) {
    if (cache != nullptr) return cache;
    I* found = GetModule<I>();
    if (found == nullptr || HasFailed(found)) {
      OnModuleNotReady(Corvane::Core::ShortTypeName<I>());
      return nullptr;
    }
    cache = found;
    return cache;
  }
  Corvane::Core::IProgressTracker* progressTracker = nullptr;
  Corvane::Core::ICloudAuthentication* auth = nullptr;
  Corvane::Core::IWalletManager* wallet = nullptr;
  Corvane::Core::ICloudScriptManager* script = nullptr;
  Corvane::Core::ICloudConfigManager* cloudConfig = nullptr;
  Corvane::Core::IPrivacyPolicyProvider* privacyPolicy = nullptr;
  Corvane::Core::IAdsManager* ads = nullptr;
  Corvane::Core::IAnalyticsManager* analytics = nullptr;
  Corvane::Core::INotificationsManager* notifications = nullptr;
  Corvane::Core::IInstallReferrerProvider* installReferrer = nullptr;
  Corvane::Core::IRateUsManager* rateUsManager = nullptr;
  Corvane::Core::IOfferWall* offerWall = nullptr;
  Corvane::Core::IOfferWallReceiver* offerWallReceiver = nullptr;
  Corvane::Core::IAdsLogger* adsLogger = nullptr;
  Corvane::Core::ICustomOfferWall* customOfferWall = nullptr;
};

}  // namespace ZentavoSDK
