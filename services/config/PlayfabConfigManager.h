#pragma once

#include "core/events/HandlerList.h"
#include "core/interfaces/ICloudAuthentication.h"
#include "core/interfaces/ICloudConfigManager.h"
#include "core/interfaces/ISerializator.h"
#include "core/interfaces/ITimer.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleAttributes.h"
#include "packages/backend_client/BackendClient.h"
#include "services/config/PlayfabConfigManagerConfig.h"
#include "services/config/SyncedConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::Playfab {
/// The title-data sync's collaborators; those left null are looked up from the application at init.
struct ConfigSyncServices {
  Core::ICloudAuthentication* auth = nullptr;
  Core::ISerializator* cache = nullptr;
  Core::ITimer* timer = nullptr;
};

/// Configuration records overwritten at run time from the backend's title data: the key is the record type's
/// name, the value the record's JSON (missing fields keep their values). Every record read from the backend is
/// stored in the local cache under the same name, so the last remote values apply at the next start without a
/// connection. The configured list is loaded from the cache at start and synchronised again every
/// `autoSyncFrequency` seconds for the life of the module. Loads never reject: without a login, a connection, the
/// key or a readable value the record keeps what it had. Main thread; results arrive from the client's update.
class PlayfabConfigManager : public Core::Module, public Core::ICloudConfigManager {
 public:
  using DependsOnModules = Core::ModuleList<Core::ICloudAuthentication, Core::ISerializator>;
  using Configurable = PlayfabConfigManagerConfig;

  using Collaborators = ConfigSyncServices;

  /// `client` must outlive the module. Without `config` the module reads its configuration link. `configsToSync`
  /// join the configured list (records of the owner, which keeps them alive).
  explicit PlayfabConfigManager(packages::backend_client::BackendClient& client,
                                std::shared_ptr<PlayfabConfigManagerConfig> config = nullptr,
                                Collaborators collaborators = {}, std::vector<SyncedConfig> configsToSync = {});
  /// The module as a module manifest makes it: over the process's current client, configured by `configLink`.
  /// Throws std::logic_error when no client is installed.
  explicit PlayfabConfigManager(const Core::ModuleConfigLink& configLink = {});

  using Core::ICloudConfigManager::LoadConfig;
  /// A new record of `type` from the cache, then from the backend; null when neither has one.
  Core::Ref<Core::IPromise<std::shared_ptr<void>>> LoadConfig(const Core::RecordType& type) override;
  /// Overwrites `configToOverride` from the cache, then from the backend. The record must live until the
  /// promise resolves.
  Core::Ref<Core::IPromise<>> LoadConfig(void* configToOverride, const Core::RecordType& type) override;

 protected:
  /// Logging follows the given configuration's `enableDebugLog`.
  bool EnableDebugLog() const override;
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  /// Loads every listed record at once; when the last settles, schedules the next round and resolves.
  Core::Ref<Core::IPromise<>> SyncConfigs();
  /// Runs `fetch` when logged in and connected, or after a successful login; else logs and runs `offline`.
  void AfterLogin(const std::string& typeName, std::function<void()> fetch, std::function<void()> offline);
  void FetchTitleData(const std::string& key, std::function<void(const std::string& value)> found,
                      std::function<void()> done);
  void ListConfiguredAssets();

  packages::backend_client::BackendClient& client;
  std::shared_ptr<PlayfabConfigManagerConfig> config;
  Collaborators collaborators;
  std::vector<SyncedConfig> configs;
  float autoSyncFrequency = 30;
  engine::ScopedSubscription loginSubscription;
  std::shared_ptr<char> lifetime = std::make_shared<char>();
};
}  // namespace Corvane::Playfab
