/*
 * Fills the engine's type registry with the types that module links, manifests and templates refer
 * to by name. Service interfaces go in first, each marked as a kind of module, then the default
 * classes that implement some of them, then plain data types such as configurations and manifests.
 * Nothing is instantiated here: the registry passed in is the only state touched, and modules are
 * made later, when the application starts a link.
 */
#include "core/app/CoreModuleTypes.h"

#include "core/boot/LoadingScreen.h"
#include "core/interfaces/IAdsLogger.h"
#include "core/interfaces/IAdsManager.h"
#include "core/interfaces/IAnalyticsManager.h"
#include "core/interfaces/ICameraController.h"
#include "core/interfaces/ICloudAuthentication.h"
#include "core/interfaces/ICloudConfigManager.h"
#include "core/interfaces/ICloudLeaderboards.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/interfaces/ICloudStorage.h"
#include "core/interfaces/IConfigManager.h"
#include "core/interfaces/ICoroutineManager.h"
#include "core/interfaces/ICustomOfferWall.h"
#include "core/interfaces/IEventManager.h"
#include "core/interfaces/IFacebookCloudAuthentication.h"
#include "core/interfaces/IFacebookProfile.h"
#include "core/interfaces/IFirebase.h"
#include "core/interfaces/IInstallReferrerProvider.h"
#include "core/interfaces/ILocalizationManager.h"
#include "core/interfaces/INetworkManager.h"
#include "core/interfaces/INotificationsManager.h"
#include "core/interfaces/IOfferWall.h"
#include "core/interfaces/IOfferWallReceiver.h"
#include "core/interfaces/IPrivacyPolicyProvider.h"
#include "core/interfaces/IProgressTracker.h"
#include "core/interfaces/IRateUsManager.h"
#include "core/interfaces/IResourcesManager.h"
#include "core/interfaces/ISecurePrefs.h"
#include "core/interfaces/ISerializator.h"
#include "core/interfaces/IServerTime.h"
#include "core/interfaces/ISoundManager.h"
#include "core/interfaces/ITimer.h"
#include "core/interfaces/IViewFactory.h"
#include "core/interfaces/IWalletManager.h"
#include "core/interfaces/IWindowsManager.h"
#include "core/localization/LocalizationConfig.h"
#include "core/localization/LocalizationManager.h"
#include "core/manifest/BootConfig.h"
#include "core/manifest/CoreModuleManifest.h"
#include "core/modules/BehaviourModule.h"
#include "core/modules/Module.h"
#include "core/network/NetworkManager.h"
#include "core/resources/ResourcesManager.h"
#include "core/routines/CoroutineManager.h"
#include "core/serialization/JsonSerializator.h"
#include "core/servertime/ServerTimeManager.h"
#include "core/shareddata/OfferWallConfig.h"
#include "core/timer/CoroutineTimer.h"

namespace Corvane::Core {
namespace {
// Expands to one registration per interface, run left to right by the comma fold; an empty list
// compiles and does nothing. For ITimer it registers the type under its short name and records
// that it implements IModule. The `template` keyword is required because the type of the builder
// returned by Register depends on the pack.
template <class... Interfaces>
void RegisterInterfaces(engine::TypeRegistry& registry) {
  (registry.Register<Interfaces>(ShortTypeName<Interfaces>()).template Implements<IModule>(), ...);
}
}  // namespace

void CoreModuleTypes::Register(engine::TypeRegistry& registry) {
  // Only the first seven interfaces get a default class below. The others, from IWindowsManager
  // on, are registered as names alone, so a class implementing one has to be registered elsewhere.
  RegisterInterfaces<ITimer, ISerializator, IServerTime, ILocalizationManager, INetworkManager, ICoroutineManager,
                     IResourcesManager, IWindowsManager, IViewFactory, ICloudAuthentication, ICloudConfigManager,
                     ICloudScriptManager, ICloudLeaderboards, IFacebookCloudAuthentication, IFacebookProfile,
                     ICloudStorage, IConfigManager, IAdsManager, IAdsLogger, IAnalyticsManager, IFirebase,
                     IInstallReferrerProvider, IPrivacyPolicyProvider, INotificationsManager, IRateUsManager,
                     IWalletManager, ISoundManager, IEventManager, ICameraController, ISecurePrefs, ICustomOfferWall,
                     IOfferWall, IOfferWallReceiver, IProgressTracker>(registry);

  // Template arguments run class, base, then interfaces. The name is a literal, so renaming the
  // C++ class leaves the registered name unchanged.
  RegisterModule<CoroutineTimer, BehaviourModule, ITimer>(registry, "CoroutineTimer");
  // Registered without its LocalCacheManager namespace, so links must use the bare name.
  RegisterModule<LocalCacheManager::JsonSerializator, Module, ISerializator>(registry, "JsonSerializator");
  RegisterModule<ServerTimeManager, BehaviourModule, IServerTime>(registry, "ServerTimeManager");
  RegisterModule<LocalizationManager, Module, ILocalizationManager>(registry, "LocalizationManager");
  RegisterModule<NetworkManager, BehaviourModule, INetworkManager>(registry, "NetworkManager");
  RegisterModule<CoroutineManager, BehaviourModule, ICoroutineManager>(registry, "CoroutineManager");
  RegisterModule<ResourcesManager, Module, IResourcesManager>(registry, "ResourcesManager");

  // These are data types, so they skip RegisterModule and get no module attributes or module
  // constructors from it.
  registry.Register<LocalizationConfig>().Base<ModuleConfig>();
  registry.Register<BootConfig>();
  registry.Register<BaseModuleManifest>("BaseModuleManifest");
  // Recorded as derived from the BaseModuleManifest registered just above.
  registry.Register<CoreModuleManifest>().Base<BaseModuleManifest>();
  registry.Register<LoadingScreen>();
  registry.Register<SharedData::OfferWallConfig>();
}
}  // namespace Corvane::Core
