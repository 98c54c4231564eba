#include "services/ServiceTypes.h"

#include "core/app/CoreModuleTypes.h"
#include "core/modules/Module.h"
#include "engine/assets/TypeRegistry.h"
#include "services/ads/AdmobAdsManager.h"
#include "services/ads/AdmobConfig.h"
#include "services/ads/AdsLogger.h"
#include "services/ads/AdsMediator.h"
#include "services/ads/AdsMediatorConfig.h"
#include "services/config/PlayfabConfigManager.h"
#include "services/config/PlayfabConfigManagerConfig.h"
#include "services/login/PlayfabAuthManager.h"
#include "services/login/PlayfabConfig.h"

namespace Corvane {
void ServiceTypes::Register(engine::TypeRegistry& registry) {
  Core::CoreModuleTypes::RegisterModule<Playfab::PlayfabAuthManager, Core::Module, Core::ICloudAuthentication>(
      registry, "PlayfabAuthManager");
  registry.Register<Playfab::PlayfabConfig>().Base<Core::ModuleConfig>();
  Core::CoreModuleTypes::RegisterModule<Playfab::PlayfabConfigManager, Core::Module, Core::ICloudConfigManager>(
      registry, "PlayfabConfigManager");
  registry.Register<Playfab::PlayfabConfigManagerConfig>().Base<Core::ModuleConfig>();
  Core::CoreModuleTypes::RegisterModule<Ads::AdsMediator, Core::Module, Core::IAdsManager>(registry, "AdsMediator");
  registry.Register<Ads::AdsMediatorConfig>().Base<Core::ModuleConfig>();
  Core::CoreModuleTypes::RegisterModule<Ads::AdmobAdsManager, Core::Module, Core::IAdsManager>(registry,
                                                                                               "AdmobAdsManager");
  registry.Register<Ads::AdmobConfig>().Base<Core::ModuleConfig>();
  Core::CoreModuleTypes::RegisterModule<Ads::AdsLogger, Core::Module, Core::IAdsLogger>(registry, "AdsLogger");
}
}  // namespace Corvane
