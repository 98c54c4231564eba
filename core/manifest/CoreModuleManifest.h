/*
 * Ties each module link of the core manifest to the interface it stands for. The base template
 * walks the fields listed in the record and passes each name to `LinkInterfaceFilter`, whose
 * answer lets a module be found by interface. A new link therefore needs a member, an entry in the
 * record and a branch in the filter.
 */
#pragma once

#include "core/interfaces/ICoroutineManager.h"
#include "core/interfaces/ILocalizationManager.h"
#include "core/interfaces/INetworkManager.h"
#include "core/interfaces/IResourcesManager.h"
#include "core/interfaces/ISerializator.h"
#include "core/interfaces/IServerTime.h"
#include "core/interfaces/ITimer.h"
#include "core/manifest/BaseModuleManifest.h"
#include "engine/json/JsonRecord.h"

#include <optional>
#include <string_view>
#include <typeindex>

namespace Corvane::Core {
/// A manifest of the framework's own services: what an application needs to boot before a product adds its
/// modules.
class CoreModuleManifest : public ModuleManifest<CoreModuleManifest> {
 public:
  // The strings must equal the member names exactly. A field that gets no interface here is still
  // listed among the links, but no search by interface finds it.
  static std::optional<std::type_index> LinkInterfaceFilter(std::string_view field) {
    if (field == "timer") return std::type_index(typeid(ITimer));
    if (field == "serializator") return std::type_index(typeid(ISerializator));
    if (field == "serverTime") return std::type_index(typeid(IServerTime));
    if (field == "localization") return std::type_index(typeid(ILocalizationManager));
    if (field == "network") return std::type_index(typeid(INetworkManager));
    if (field == "coroutine") return std::type_index(typeid(ICoroutineManager));
    if (field == "resources") return std::type_index(typeid(IResourcesManager));
    return std::nullopt;
  }

  ModuleLink timer;
  ModuleLink serializator;
  ModuleLink serverTime;
  ModuleLink localization;
  ModuleLink network;
  ModuleLink coroutine;
  ModuleLink resources;

  // A link left out of this list is never visited, so it is no module of the manifest.
  ENGINE_RECORD(CoreModuleManifest, timer, serializator, serverTime, localization, network, coroutine, resources)
};
}  // namespace Corvane::Core
