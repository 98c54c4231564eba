#pragma once

#include "core/interfaces/ICloudConfigManager.h"
#include "engine/json/JsonRecord.h"
#include "services/analytics/AnalyticsBackend.h"

#include <string>

namespace Corvane::Analytics {
/// The Tenjin back-end of this build: it sends nothing. Once every module is initialised it reads its remote
/// settings from the title data ("TenjinConfig") and logs them; until then it counts as switched off.
class TenjinManager : public AnalyticsBackend {
  ENGINE_TYPE(TenjinManager)

 public:
  /// The remote settings, kept in the backend's title data under "TenjinConfig".
  struct TenjinConfig {
    bool logRewardedAds = false;
    bool enabled = true;

    ENGINE_RECORD(TenjinConfig, logRewardedAds, enabled)
  };

  void Describe(engine::FieldVisitor& visitor) override;

  std::string apiKey;
  bool logCustomEvents = false;
  TenjinConfig config;
  /// The application's configuration sync, found once every module is initialised; null without one.
  Core::ICloudConfigManager* cloudConfig = nullptr;

 protected:
  /// Switches the back-end off, asks for the remote settings once every module is initialised, and resolves at once.
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  void LoadRemoteConfig();
};
}  // namespace Corvane::Analytics
