/*
 * Keeps configuration records in step with the backend's title data, with the cache as fallback.
 * Initialisation gathers the records, fills them from the cache, and then either waits for a first
 * sync or starts one on login. SyncConfigs runs LoadConfig for each record and, when a frequency
 * and a timer are set, schedules the next round. Both LoadConfig forms go through AfterLogin and
 * FetchTitleData, and failed logins, missing keys and unreadable values still lead to a resolved
 * promise. Callbacks watch the lifetime member to learn whether the module still exists.
 */
#include "services/config/PlayfabConfigManager.h"

#include "core/app/IApp.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/diagnostics/Log.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace Corvane::Playfab {
using namespace packages::backend_client;

PlayfabConfigManager::PlayfabConfigManager(BackendClient& client, std::shared_ptr<PlayfabConfigManagerConfig> config,
                                           Collaborators collaborators, std::vector<SyncedConfig> configsToSync)
    : client(client), config(std::move(config)), collaborators(collaborators), configs(std::move(configsToSync)) {}

namespace {
BackendClient& InstalledClient() {
  BackendClient* client = BackendClient::Current();
  if (client == nullptr) throw std::logic_error("No backend client is installed for the title-data sync module");
  return *client;
}
}  // namespace

PlayfabConfigManager::PlayfabConfigManager(const Core::ModuleConfigLink& configLink)
    : PlayfabConfigManager(InstalledClient()) {
  SetConfig(configLink);
}

bool PlayfabConfigManager::EnableDebugLog() const { return config != nullptr && config->enableDebugLog; }

void PlayfabConfigManager::ListConfiguredAssets() {
  // A configuration given to the constructor wins; the linked one is read only when there is none.
  if (config == nullptr) config = GetModuleConfig<PlayfabConfigManagerConfig>();
  if (config == nullptr) return;
  autoSyncFrequency = config->autoSyncFrequency;
  const engine::TypeRegistry* registry = engine::TypeRegistry::CurrentOrNull();
  for (const Core::LinkTo<engine::ScriptableObject>& link : config->configsToSync) {
    const std::shared_ptr<engine::ScriptableObject> asset = link.Value();
    // A bad link is logged and skipped, so the remaining assets are still synced.
    if (!asset) {
      LogError("The configuration to sync does not load: " + link.GetPath());
      continue;
    }
    // typeid of the dereferenced asset gives its run-time type, not ScriptableObject, so the
    // registry finds the entry of the concrete configuration.
    const engine::TypeRegistry::Entry* entry = registry ? registry->Find(std::type_index(typeid(*asset))) : nullptr;
    const SyncedConfigType* synced = entry ? registry->FindTrait<SyncedConfigType>(*entry) : nullptr;
    if (synced == nullptr || synced->type == nullptr) {
      LogError("The configuration " + link.GetPath() + " has no synced record type");
      continue;
    }
    // The record functions of the type take the most-derived object, which is what dynamic_cast<void*> gives.
    configs.push_back({std::shared_ptr<void>(asset, dynamic_cast<void*>(asset.get())), synced->type});
  }
}

Core::Ref<Core::Promise<>> PlayfabConfigManager::GetInitPromise() {
  Core::Ref<Core::Promise<>> init = Core::Promise<>::Create();
  if (App() != nullptr) {
    // Only the gaps are filled, so collaborators passed to the constructor are kept.
    if (collaborators.auth == nullptr) collaborators.auth = App()->GetModule<Core::ICloudAuthentication>();
    if (collaborators.cache == nullptr) collaborators.cache = App()->Serializator();
    if (collaborators.timer == nullptr) collaborators.timer = App()->Timer();
  }
  ListConfiguredAssets();
  if (collaborators.cache != nullptr) {
    for (const SyncedConfig& config : configs) {
      // Cached values go in before any login or request, so the records hold the last stored
      // settings even if the backend is not reached.
      if (collaborators.cache->Exists(*config.type)) {
        collaborators.cache->DeserializeInto(config.record.get(), *config.type);
      }
    }
  }
  if (collaborators.auth != nullptr && collaborators.auth->LoggedIn()) {
    // Done alone is enough here, because SyncConfigs resolves its promise and has no path that
    // rejects it.
    SyncConfigs()->Done([init] { init->Resolve(); });
    return init;
  }
  if (collaborators.auth != nullptr) {
    // Without a login yet, initialisation does not wait: the sync runs when the login event fires,
    // and until then the cached or built-in values stand.
    loginSubscription = collaborators.auth->OnLogin().SubscribeScoped([this] { SyncConfigs(); });
  }
  init->Resolve();
  return init;
}

Core::Ref<Core::IPromise<>> PlayfabConfigManager::SyncConfigs() {
  Core::Ref<Core::Promise<>> done = Core::Promise<>::Create();
  // With no records the loop below would attach no callback, and the promise would stay pending.
  if (configs.empty()) {
    done->Resolve();
    return done;
  }
  // The count starts at the full size before the first load, because a load can finish inside its
  // own call, for instance without a login module. With three records it goes 3, 2, 1, 0, and only
  // the last one passes the test below.
  auto remaining = std::make_shared<std::size_t>(configs.size());
  std::weak_ptr<char> alive = lifetime;
  for (const SyncedConfig& config : configs) {
    LoadConfig(config.record.get(), *config.type)->Always([this, alive, remaining, done] {
      if (--*remaining > 0) return;
      // A frequency of 0 or less means no repeat. Otherwise the wait starts once the slowest load
      // has finished, so the interval lies between the end of one round and the start of the next.
      if (!alive.expired() && autoSyncFrequency > 0 && collaborators.timer != nullptr) {
        collaborators.timer->WaitForUnscaled(autoSyncFrequency)->Done([this, alive] {
          if (!alive.expired()) SyncConfigs();
        });
      }
      done->Resolve();
    });
  }
  return done;
}

// Runs either fetch or offline, depending on the login. Fetch runs directly only when the account
// is both logged in and connected; a held login with a lost connection goes through Login again.
void PlayfabConfigManager::AfterLogin(const std::string& typeName, std::function<void()> fetch,
                                      std::function<void()> offline) {
  Core::ICloudAuthentication* auth = collaborators.auth;
  if (auth != nullptr && auth->LoggedIn() && auth->Connected().Value()) {
    fetch();
    return;
  }
  auto failed = [this, typeName, offline] {
    Log("Cannot login, using default config of type " + typeName);
    offline();
  };
  // Without a login module there is nothing to wait for, so offline runs before this method
  // returns.
  if (auth == nullptr) {
    failed();
    return;
  }
  Core::Ref<Core::IPromise<Core::CloudActionResult>> login = auth->Login();
  login->Done([fetch, failed](const Core::CloudActionResult& result) {
    if (result == Core::CloudActionResult::Success) {
      fetch();
    } else {
      failed();
    }
  });
  login->Catch([failed](const Core::Error&) { failed(); });
}

void PlayfabConfigManager::FetchTitleData(const std::string& key, std::function<void(const std::string&)> found,
                                          std::function<void()> done) {
  // An answer that arrives after the module was unloaded (an application restarted while the call was on its way)
  // finds nobody to tell.
  std::weak_ptr<char> alive = lifetime;
  try {
    client.GetTitleData(
        GetTitleDataRequest{{key}},
        [this, alive, key, found, done](const GetTitleDataResult& result) {
          if (alive.expired()) return;
          const auto value = result.Data.find(key);
          if (value == result.Data.end()) {
            Log("Cannot get title data with key " + key);
          } else {
            // The value is delivered before done is called, because done resolves the caller's
            // promise and the result has to be in place by then.
            found(value->second);
          }
          done();
        },
        [this, alive, done](const BackendError& error) {
          if (alive.expired()) return;
          Log(error.ErrorMessage);
          done();
        });
  } catch (const std::exception& error) {
    // A request that cannot be sent still calls done; otherwise the waiting promise would stay
    // pending, and with it a whole sync round.
    Log(error.what());
    done();
  }
}

// Updates an existing record in place, using the type's name as the title-data key. The record and
// the type must stay alive until the promise resolves. Resolving means the attempt is over, not
// that new values arrived.
Core::Ref<Core::IPromise<>> PlayfabConfigManager::LoadConfig(void* configToOverride, const Core::RecordType& type) {
  Core::Ref<Core::Promise<>> done = Core::Promise<>::Create();
  const std::string key = type.Name();
  Core::ISerializator* cache = collaborators.cache;
  if (cache != nullptr && cache->Exists(type)) cache->DeserializeInto(configToOverride, type);
  const Core::RecordType* recordType = &type;
  auto resolve = [done] { done->Resolve(); };
  AfterLogin(
      key,
      [this, key, configToOverride, recordType, cache, resolve] {
        FetchTitleData(
            key,
            [this, configToOverride, recordType, cache](const std::string& value) {
              try {
                recordType->OverwriteFromJson(value, configToOverride);
                // The cache is written only after the text has been applied without an exception,
                // so an unreadable value does not replace the stored copy.
                if (cache != nullptr) cache->Serialize(configToOverride, *recordType, true);
                Log("Config loaded");
              } catch (const std::exception& error) {
                engine::Log::Error(error.what());
              }
            },
            resolve);
      },
      resolve);
  return done;
}

Core::Ref<Core::IPromise<std::shared_ptr<void>>> PlayfabConfigManager::LoadConfig(const Core::RecordType& type) {
  Core::Ref<Core::Promise<std::shared_ptr<void>>> done = Core::Promise<std::shared_ptr<void>>::Create();
  const std::string key = type.Name();
  Core::ISerializator* cache = collaborators.cache;
  // A shared holder lets the fetch callback replace what resolve will later read. It starts with
  // the cached record, or null without one.
  auto result = std::make_shared<std::shared_ptr<void>>();
  if (cache != nullptr && cache->Exists(type)) *result = cache->Deserialize(type);
  const Core::RecordType* recordType = &type;
  auto resolve = [done, result] { done->Resolve(*result); };
  AfterLogin(
      key,
      [this, key, recordType, cache, result, resolve] {
        FetchTitleData(
            key,
            [this, recordType, cache, result](const std::string& value) {
              std::shared_ptr<void> fresh;
              try {
                // If parsing throws, the early return leaves the holder alone. With A cached and B
                // on the backend the caller gets B, with an unreadable B it gets A, and with
                // neither it gets null.
                fresh = recordType->FromJson(value);
              } catch (const std::exception& error) {
                Log(error.what());
                return;
              }
              *result = fresh;
              // Storing has its own try block, so a failed cache write is logged and the caller
              // still receives the fresh record.
              try {
                if (cache != nullptr) cache->Serialize(fresh.get(), *recordType, true);
              } catch (const std::exception& error) {
                Log(error.what());
              }
            },
            resolve);
      },
      resolve);
  return done;
}
}  // namespace Corvane::Playfab
