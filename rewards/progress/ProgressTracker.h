#pragma once

#include "core/events/HandlerList.h"
#include "core/events/StatefulEvent.h"
#include "core/interfaces/ICloudConfigManager.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/interfaces/INotificationsManager.h"
#include "core/interfaces/IProgressRestoreHandler.h"
#include "core/interfaces/IProgressTracker.h"
#include "core/interfaces/ISerializator.h"
#include "core/interfaces/ITimer.h"
#include "core/interfaces/IWalletManager.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleAttributes.h"
#include "engine/events/Event.h"
#include "packages/backend_client/ProgressRecords.h"
#include "rewards/progress/ProgressTrackerConfig.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::ProgressTracker {
/// The tracker's collaborators and clocks; modules left null are looked up from the application at init.
struct ProgressTrackerServices {
  Core::ICloudScriptManager* cloudScript = nullptr;
  Core::ICloudConfigManager* cloudConfig = nullptr;
  Core::IWalletManager* wallet = nullptr;
  Core::ISerializator* cache = nullptr;
  Core::ITimer* timer = nullptr;
  Core::INotificationsManager* notifications = nullptr;
  /// Hands over progress the game counted before the tracker existed, asked once on a device with no saved records;
  /// none by default.
  Core::IProgressRestoreHandler* restoreHandler = nullptr;
  /// Seconds of real time since the app started; the engine's clock when empty.
  std::function<double()> realtime;
  /// The server's Unix time in seconds; the server-time module's when empty.
  std::function<std::int64_t()> serverNow;
  /// The app's package id, its build number and its version text; the platform's and the boot configuration's
  /// when empty.
  std::optional<std::string> bundle;
  std::optional<std::int32_t> buildNumber;
  std::optional<std::string> appVersion;
};

/// The player's quests and multi-step achievements: kept on the device, raised by the game, kept in step with the
/// backend through its summary and checksum, and paid through claims the server judges. The server's word wins: a
/// claim changes nothing locally until the server answers with the paid record. Increments the game makes while a
/// download is on its way are applied again to the downloaded records, so none is lost. Main thread only.
class ProgressTracker : public Core::Module, public Core::IProgressTracker {
 public:
  using DependsOnModules = Core::ModuleList<Core::ICloudScriptManager, Core::ICloudConfigManager, Core::IWalletManager>;
  using Configurable = ProgressTrackerConfig;
  using Services = ProgressTrackerServices;

  /// Seconds of real time within which a second data sync is skipped.
  static constexpr double SyncThrottleSeconds = 3.0;

  /// Without `config` the module reads its configuration link (and works on a copy of it).
  explicit ProgressTracker(std::shared_ptr<ProgressTrackerConfig> config = nullptr, Services services = {});

  Core::HandlerList<const Core::Error&>& OnClaimError() override { return onClaimError.Subscribers(); }
  Core::HandlerList<const SharedData::AchievementData&>& OnAchievementUpdated() override {
    return onAchievementUpdated.Subscribers();
  }
  Core::HandlerList<const SharedData::QuestData&>& OnQuestUpdated() override { return onQuestUpdated.Subscribers(); }
  Core::Ref<Core::IPromise<std::vector<AchievementEntry>>> GetAchievements() override;
  Core::Ref<Core::IPromise<std::vector<QuestEntry>>> GetQuests() override;
  Core::Ref<Core::IPromise<>> IncrementAchievement(const std::string& id, std::int32_t amount) override;
  Core::Ref<Core::IPromise<>> IncrementQuest(const std::string& id, std::int32_t amount) override;
  Core::Ref<Core::IPromise<>> ClaimAchievementReward(const std::string& id) override;
  Core::Ref<Core::IPromise<>> ClaimQuestReward(const std::string& id) override;
  SharedData::ProgressItemStatus GetQuestStatus(const std::string& id) override;
  SharedData::QuestConfig GetQuestConfig(const std::string& id) override;
  SharedData::AchievementConfig GetAchievementConfig(const std::string& id) override;
  std::chrono::seconds GetQuestCooldown(const std::string& id) override;
  SharedData::ProgressItemStatus GetAchievementStatus(const std::string& id) override;
  void RefreshCredits() override;
  std::pair<std::int32_t, std::int32_t> GetQuestProgress(const std::string& id) override;
  std::tuple<std::int32_t, std::int32_t, std::int32_t> GetAchievementProgress(const std::string& id) override;
  bool IsAnyRewardAvailable(bool& quest) override;
  Core::IStatefulEvent<bool>& IsAppLive() override { return isLive; }
  std::optional<SharedData::QuestData> FindQuestData(const std::string& id) override;
  bool AtLeastOneAchievementCompleted() override;

  /// Brings the device's and the server's records in step; never rejects. Skipped within the throttle.
  Core::Ref<Core::IPromise<>> SyncData();
  /// Asks the backend whether this version is live.
  Core::Ref<Core::IPromise<>> CheckVersion();
  /// Schedules the quest-ready notification and saves the records with their checksum.
  void OnPaused();
  /// The device's records.
  const SharedData::ProgressData& LocalData() const { return localData; }
  /// The total progress of records, counting quests by the tracker's settings.
  std::int64_t TotalProgress(const SharedData::ProgressData& data) const;

 protected:
  bool EnableDebugLog() const override;
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  struct Increment {
    bool quest;
    std::string id;
    std::int32_t amount;
  };

  Core::Ref<Core::IPromise<>> SyncSettings();
  void RebuildSettingsMaps();
  /// Asks the restore handler, when there is one, for the progress counted before this install had records, then
  /// lets the next data sync run at once.
  void RestoreCountedProgress();
  void AddMissingRecords(bool everyQuest);
  void Download(const Core::Ref<Core::Promise<>>& done);
  void Upload(const Core::Ref<Core::Promise<>>& done);
  void StartAutoSync();
  void ApplyQuestIncrement(const std::string& id, std::int32_t amount);
  void ApplyAchievementIncrement(const std::string& id, std::int32_t amount);
  void Fail(const Core::Ref<Core::Promise<>>& promise, const std::string& message);
  SharedData::QuestData* FindQuest(const std::string& id);
  SharedData::AchievementData* FindAchievement(const std::string& id);
  void WriteLog(const std::string& message) const;
  void WriteError(const std::string& message) const;
  double Realtime() const;
  std::int64_t ServerNow() const;
  std::string Bundle() const;
  std::int32_t BuildNumber() const;

  Core::EventSource<const Core::Error&> onClaimError;
  Core::EventSource<const SharedData::AchievementData&> onAchievementUpdated;
  Core::EventSource<const SharedData::QuestData&> onQuestUpdated;
  std::shared_ptr<ProgressTrackerConfig> configAsset;
  ProgressTrackerConfig config;
  Services services;
  std::map<std::string, SharedData::AchievementConfig> achievementConfigs;
  std::map<std::string, SharedData::QuestConfig> questConfigs;
  SharedData::ProgressData localData;
  double lastSyncTime = 0;
  Core::StatefulEvent<bool> isLive{false};
  // Increments made while a download is on its way, applied again to what it brings.
  int downloadsInFlight = 0;
  std::vector<Increment> sinceDownload;
  engine::ScopedSubscription paused;
  std::shared_ptr<char> lifetime = std::make_shared<char>();
};
}  // namespace Corvane::ProgressTracker
