#pragma once

#include <optional>
#include <string_view>
#include <typeindex>

#include "core/manifest/BaseModuleManifest.h"
#include "core/modules/ModuleLink.h"
#include "engine/json/JsonRecord.h"

namespace ZentavoSDK {

/// The rewards SDK's module manifest ("Configs/ModuleManifest"): its services first, then the framework's own. The
/// application makes the modules in this order. A link left empty in the asset gives no module; its accessor on
/// `ZentavoApp` reads null.
class ModuleManifest : public Corvane::Core::ModuleManifest<ModuleManifest> {
 public:
  /// The service interface a link's module must implement.
  static std::optional<std::type_index> LinkInterfaceFilter(std::string_view field);

  Corvane::Core::ModuleLink progress;
  Corvane::Core::ModuleLink auth;
  Corvane::Core::ModuleLink wallet;
  Corvane::Core::ModuleLink script;
  Corvane::Core::ModuleLink cloudConfig;
  Corvane::Core::ModuleLink privacy;
  Corvane::Core::ModuleLink ads;
  Corvane::Core::ModuleLink analytics;
  Corvane::Core::ModuleLink notifications;
  Corvane::Core::ModuleLink installReferrer;
  Corvane::Core::ModuleLink rateUs;
  Corvane::Core::ModuleLink offerWall;
  Corvane::Core::ModuleLink offerWallReceiver;
  Corvane::Core::ModuleLink adsLogger;
  Corvane::Core::ModuleLink customOfferWall;
  Corvane::Core::ModuleLink serializator;
  Corvane::Core::ModuleLink resourcesManager;
  Corvane::Core::ModuleLink local;
  Corvane::Core::ModuleLink serverTime;
  Corvane::Core::ModuleLink net;
  Corvane::Core::ModuleLink coroutine;
  Corvane::Core::ModuleLink windowsManager;
  Corvane::Core::ModuleLink timer;

  ENGINE_RECORD(ModuleManifest, progress, auth, wallet, script, cloudConfig, privacy, ads, analytics, notifications,
                installReferrer, rateUs, offerWall, offerWallReceiver, adsLogger, customOfferWall, serializator,
                resourcesManager, local, serverTime, net, coroutine, windowsManager, timer)
};

}  // namespace ZentavoSDK
