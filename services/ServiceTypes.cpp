/*
 * Fills the type registry with the service modules, their configurations and a few plain data
 * types, in one straight run without conditions. A module goes through `RegisterModule` with its
 * concrete type first, then the base it is built on, then the interface it serves, if one is
 * listed, and a name. A configuration goes straight to the registry with `Core::ModuleConfig` as
 * its base and no explicit name. Nothing is created here; the calls describe types alone.
 */
#include "services/ServiceTypes.h"

#include "core/app/CoreModuleTypes.h"
#include "core/modules/Module.h"
#include "engine/assets/TypeRegistry.h"
#include "services/ads/AdmobAdsManager.h"
#include "services/ads/AdmobConfig.h"
#include "services/ads/AdsLogger.h"
#include "services/ads/AdsMediator.h"
#include "services/ads/AdsMediatorConfig.h"
#include "services/ads/AppLovinMaxConfig.h"
#include "services/ads/IronSourceConfig.h"
#include "services/analytics/AnalyticsBackend.h"
#include "services/analytics/AnalyticsHub.h"
#include "services/analytics/AppMetricaManager.h"
#include "services/analytics/AppsflyerManager.h"
#include "services/analytics/FacebookAnalytics.h"
#include "services/analytics/TenjinManager.h"
#include "services/cloudscript/PlayfabCloudScriptManager.h"
#include "services/config/PlayfabConfigManager.h"
#include "services/config/PlayfabConfigManagerConfig.h"
#include "services/consent/PrivacyPolicyConfig.h"
#include "services/consent/PrivacyPolicyProvider.h"
#include "services/leaderboards/LeaderboardsConfig.h"
#include "services/leaderboards/PlayfabLeaderboardConfig.h"
#include "services/leaderboards/PlayfabLeaderboardManager.h"
#include "services/leaderboards/ScoresHandler.h"
#include "services/login/PlayfabAuthManager.h"
#include "services/login/PlayfabConfig.h"
#include "services/notifications/AndroidNotificationsManager.h"
#include "services/notifications/Notification.h"
#include "services/notifications/NotificationChannel.h"
#include "services/notifications/NotificationsConfig.h"
#include "services/rateus/RateUsConfig.h"
#include "services/rateus/RateUsManager.h"
#include "services/referrer/AndroidReferrerProvider.h"
#include "services/referrer/ReferrerProviderIOS.h"
#include "services/social/PlayfabFacebookManager.h"
#include "services/wallet/WalletManager.h"

namespace Corvane {
void ServiceTypes::Register(engine::TypeRegistry& registry) {
  // The quoted name is a plain string, so renaming the class does not change it. Links that use
  // the name depend on it staying the same.
  Core::CoreModuleTypes::RegisterModule<Playfab::PlayfabAuthManager, Core::Module, Core::ICloudAuthentication>(
      registry, "PlayfabAuthManager");
  // The `ModuleConfig` base ties this type to the other module configurations, so it can stand
  // where the base is expected.
  registry.Register<Playfab::PlayfabConfig>().Base<Core::ModuleConfig>();
  Core::CoreModuleTypes::RegisterModule<Playfab::PlayfabCloudScriptManager, Core::Module, Core::ICloudScriptManager>(
      registry, "PlayfabCloudScriptManager");
  // The namespace and the class share one name, hence the doubled qualifier; the registered name
  // is the short one.
  Core::CoreModuleTypes::RegisterModule<WalletManager::WalletManager, Core::Module, Core::IWalletManager>(
      registry, "WalletManager");
  Core::CoreModuleTypes::RegisterModule<Playfab::PlayfabConfigManager, Core::Module, Core::ICloudConfigManager>(
      registry, "PlayfabConfigManager");
  registry.Register<Playfab::PlayfabConfigManagerConfig>().Base<Core::ModuleConfig>();
  // Both referrer providers are registered under the same interface on every platform. This list
  // does not choose between them.
  Core::CoreModuleTypes::RegisterModule<Referrer::AndroidReferrerProvider, Core::Module,
                                        Core::IInstallReferrerProvider>(registry, "AndroidReferrerProvider");
  Core::CoreModuleTypes::RegisterModule<Referrer::ReferrerProviderIOS, Core::Module, Core::IInstallReferrerProvider>(
      registry, "ReferrerProviderIOS");
  Core::CoreModuleTypes::RegisterModule<PrivacyPolicy::PrivacyPolicyProvider, Core::Module,
                                        Core::IPrivacyPolicyProvider>(registry, "PrivacyPolicyProvider");
  registry.Register<PrivacyPolicy::PrivacyPolicyConfig>().Base<Core::ModuleConfig>();
  // The mediator and the AdMob manager further down both serve `IAdsManager`, so the interface
  // alone does not tell them apart; their names do.
  Core::CoreModuleTypes::RegisterModule<Ads::AdsMediator, Core::Module, Core::IAdsManager>(registry, "AdsMediator");
  registry.Register<Ads::AdsMediatorConfig>().Base<Core::ModuleConfig>();
  Core::CoreModuleTypes::RegisterModule<Ads::AdmobAdsManager, Core::Module, Core::IAdsManager>(registry,
                                                                                               "AdmobAdsManager");
  registry.Register<Ads::AdmobConfig>().Base<Core::ModuleConfig>();
  Core::CoreModuleTypes::RegisterModule<Ads::AdsLogger, Core::Module, Core::IAdsLogger>(registry, "AdsLogger");
  // This configuration and the next are registered without a module of their own in this list.
  registry.Register<Ads::AppLovinMaxConfig>().Base<Core::ModuleConfig>();
  registry.Register<Ads::IronSourceConfig>().Base<Core::ModuleConfig>();
  // The hub is built on `CompositeModule` and serves the same interface as the backends, so
  // callers can use either through `IAnalyticsManager`.
  Core::CoreModuleTypes::RegisterModule<Analytics::AnalyticsHub, Core::CompositeModule, Core::IAnalyticsManager>(
      registry, "AnalyticsHub");
  // The shared backend base is registered ahead of the four types that name it as their base.
  Core::CoreModuleTypes::RegisterModule<Analytics::AnalyticsBackend, Core::BehaviourModule, Core::IAnalyticsManager>(
      registry, "AnalyticsBackend");
  // The concrete backends list `AnalyticsBackend` alone: `IAnalyticsManager` is stated once, on
  // that base. A new backend follows the same pattern.
  Core::CoreModuleTypes::RegisterModule<Analytics::AppMetricaManager, Analytics::AnalyticsBackend>(registry,
                                                                                                   "AppMetricaManager");
  Core::CoreModuleTypes::RegisterModule<Analytics::AppsflyerManager, Analytics::AnalyticsBackend>(registry,
                                                                                                  "AppsflyerManager");
  Core::CoreModuleTypes::RegisterModule<Analytics::FacebookAnalytics, Analytics::AnalyticsBackend>(registry,
                                                                                                   "FacebookAnalytics");
  Core::CoreModuleTypes::RegisterModule<Analytics::TenjinManager, Analytics::AnalyticsBackend>(registry,
                                                                                               "TenjinManager");
  Core::CoreModuleTypes::RegisterModule<RateUsManager::RateUsManager, Core::Module, Core::IRateUsManager>(
      registry, "RateUsManager");
  registry.Register<RateUsManager::RateUsConfig>().Base<Core::ModuleConfig>();
  // Registered whatever the platform is, like the referrer providers.
  Core::CoreModuleTypes::RegisterModule<Notifications::AndroidNotificationsManager, Core::Module,
                                        Core::INotificationsManager>(registry, "AndroidNotificationsManager");
  registry.Register<Notifications::NotificationsConfig>().Base<Core::ModuleConfig>();
  // These two are plain data types and not module configurations, so they are registered without a
  // base.
  registry.Register<Notifications::Notification>();
  registry.Register<Notifications::NotificationChannel>();
  // Built on `BehaviourModule`, unlike most modules here, which name `Module`.
  Core::CoreModuleTypes::RegisterModule<Playfab::PlayfabLeaderboardManager, Core::BehaviourModule,
                                        Core::ICloudLeaderboards>(registry, "PlayfabLeaderboardManager");
  registry.Register<Playfab::LeaderboardsConfig>().Base<Core::ModuleConfig>();
  // In contrast to `LeaderboardsConfig` above, this type is registered without the `ModuleConfig`
  // base.
  registry.Register<Playfab::PlayfabLeaderboardConfig>();
  // Not a module, yet it gets an explicit name, passed straight to the registry.
  registry.Register<Playfab::ScoresHandler>("ScoresHandler");
  // Serves its own Facebook interface, separate from the `ICloudAuthentication` that
  // `PlayfabAuthManager` serves.
  Core::CoreModuleTypes::RegisterModule<Playfab::PlayfabFacebookManager, Core::Module,
                                        Core::IFacebookCloudAuthentication>(registry, "PlayfabFacebookManager");
}
}  // namespace Corvane
