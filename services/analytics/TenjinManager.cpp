/*
 * Initialisation resolves before the remote settings are known. It leaves a callback for the
 * modules-initialised state, which looks up the configuration module and copies the loaded
 * settings into config.
 */
#include "services/analytics/TenjinManager.h"

#include "core/app/App.h"
#include "core/app/AppState.h"
#include "core/app/IApp.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/ObjectRef.h"
#include "engine/diagnostics/Log.h"

#include <memory>

namespace Corvane::Analytics {
Core::Ref<Core::Promise<>> TenjinManager::GetInitPromise() {
  // The record's own default is enabled = true, so it has to be cleared here to count as off until
  // the settings arrive.
  config.enabled = false;
  // The callback can run after this object is gone, so it holds a reference that is checked
  // instead of a raw this.
  engine::ObjectRef<TenjinManager> self(this);
  Core::App<>::WaitForState(Core::AppState::ModulesInitialized, [self] {
    if (TenjinManager* manager = self.Get()) manager->LoadRemoteConfig();
  });
  Core::Ref<Core::Promise<>> done = Core::Promise<>::Create();
  done->Resolve();
  return done;
}

void TenjinManager::LoadRemoteConfig() {
  cloudConfig = App() != nullptr ? App()->GetModule<Core::ICloudConfigManager>() : nullptr;
  if (cloudConfig == nullptr) return;
  engine::ObjectRef<TenjinManager> self(this);
  cloudConfig->LoadConfig<TenjinConfig>()->Done([self](const std::shared_ptr<TenjinConfig>& loaded) {
    TenjinManager* manager = self.Get();
    // Without a loaded record, config keeps the switched-off state set during initialisation.
    if (manager == nullptr || loaded == nullptr) return;
    engine::Log::Info("Tenjin config loaded: enabled: {}. Log custom events: {}", loaded->enabled ? "True" : "False",
                      manager->logCustomEvents ? "True" : "False");
    manager->config = *loaded;
    if (manager->config.enabled) engine::Log::Info("Tenjin is disabled. Ignoring...");
  });
}

void TenjinManager::Describe(engine::FieldVisitor& visitor) {
  AnalyticsBackend::Describe(visitor);
  visitor.Field("apiKey", apiKey);
  visitor.Field("logCustomEvents", logCustomEvents);
}
}  // namespace Corvane::Analytics
