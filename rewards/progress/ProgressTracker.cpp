/*
 * Holds the player's quest and achievement records in localData and keeps them in step with a
 * config and a cloud copy. Init loads the settings, then the cached or fresh records, then runs a
 * sync and a version check before the repeating auto sync starts. SyncData lets DecideSync choose
 * between nothing, Download and Upload. Increments change localData first and sync afterwards,
 * while claims wait for the server's answer. The id maps are rebuilt from config on each settings
 * load, and server callbacks test a weak reference to lifetime before touching the tracker.
 */
#include "rewards/progress/ProgressTracker.h"

#include "core/app/IApp.h"
#include "core/boot/IBoot.h"
#include "core/interfaces/CloudScriptResponseCode.h"
#include "core/interfaces/IServerTime.h"
#include "core/manifest/BootConfig.h"
#include "core/promises/Error.h"
#include "core/shareddata/ProgressStatus.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"
#include "rewards/progress/ProgressIncrements.h"
#include "rewards/progress/SyncDecision.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Corvane::ProgressTracker {
using Core::CloudScriptResponseCode;
using Core::Promise;
using Core::Ref;
using namespace SharedData;

namespace {
const char* StatusName(ProgressItemStatus status) {
  switch (status) {
    case ProgressItemStatus::Active:
      return "Active";
    case ProgressItemStatus::Completed:
      return "Completed";
    case ProgressItemStatus::Rewarded:
      return "Rewarded";
    case ProgressItemStatus::OnCooldown:
      return "OnCooldown";
    case ProgressItemStatus::Obsolete:
      return "Obsolete";
  }
  return "Unknown";
}
}  // namespace

ProgressTracker::ProgressTracker(std::shared_ptr<ProgressTrackerConfig> config, Services services)
    : configAsset(std::move(config)), services(std::move(services)) {}

bool ProgressTracker::EnableDebugLog() const { return config.enableDebugLog; }

void ProgressTracker::WriteLog(const std::string& message) const {
  if (config.enableDebugLog) engine::Log::Info("PROGRESS TRACKER: " + message);
}

void ProgressTracker::WriteError(const std::string& message) const {
  if (config.enableDebugLog) engine::Log::Error("PROGRESS TRACKER: " + message);
}

double ProgressTracker::Realtime() const {
  return services.realtime ? services.realtime() : engine::Time::RealtimeSinceStartup();
}

std::int64_t ProgressTracker::ServerNow() const {
  if (services.serverNow) return services.serverNow();
  Core::IServerTime* time = App() != nullptr ? App()->ServerTime() : nullptr;
  return time != nullptr ? time->Now().Value() : 0;
}

std::string ProgressTracker::Bundle() const {
  return services.bundle ? *services.bundle : engine::Application::Identifier();
}

// A boot config that throws a std::exception is logged and counts as build 0, so uploads and
// claims can still go out.
std::int32_t ProgressTracker::BuildNumber() const {
  if (services.buildNumber) return *services.buildNumber;
  try {
    return Core::BootConfig::Main()->buildNumber;
  } catch (const std::exception& error) {
    WriteError(error.what());
    return 0;
  }
}

// Each stage starts in the Done of the one before: settings first, since fresh records are built
// from config, then records, since the sync compares them, then the version check. These stages
// resolve on failure too, so a failed call does not hold up init.
Ref<Core::Promise<>> ProgressTracker::GetInitPromise() {
  Ref<Promise<>> init = Promise<>::Create();
  if (App() != nullptr) {
    if (services.cloudScript == nullptr) services.cloudScript = App()->GetModule<Core::ICloudScriptManager>();
    if (services.cloudConfig == nullptr) services.cloudConfig = App()->GetModule<Core::ICloudConfigManager>();
    if (services.wallet == nullptr) services.wallet = App()->GetModule<Core::IWalletManager>();
    if (services.cache == nullptr) services.cache = App()->Serializator();
    if (services.timer == nullptr) services.timer = App()->Timer();
    if (services.notifications == nullptr) services.notifications = App()->GetModule<Core::INotificationsManager>();
    if (Core::IBoot* boot = App()->Boot()) paused = boot->OnPaused().SubscribeScoped([this] { OnPaused(); });
  }
  if (configAsset == nullptr) configAsset = GetModuleConfig<ProgressTrackerConfig>();
  if (configAsset != nullptr) config = *configAsset;
  // With the check off the app counts as live at once; with it on it stays not live until
  // CheckVersion says otherwise.
  isLive.SetValue(!config.checkLiveVersion);
  // A weak reference to a member of the tracker: once it has expired, a late callback knows that
  // this is no longer usable.
  std::weak_ptr<char> alive = lifetime;
  SyncSettings()->Done([this, alive, init] {
    if (alive.expired()) return;
    std::optional<ProgressData> stored;
    if (services.cache != nullptr && services.cache->Exists<ProgressData>()) {
      stored = services.cache->Deserialize<ProgressData>();
    }
    // A cached record set is taken as it stands. Without one, records are created for every quest,
    // auto-start or not, and they must exist before RestoreCountedProgress, which walks them.
    if (stored) {
      localData = std::move(*stored);
    } else {
      AddMissingRecords(true);
      RestoreCountedProgress();
    }
    SyncData()->Done([this, alive, init] {
      if (alive.expired()) return;
      CheckVersion()->Done([this, alive, init] {
        if (alive.expired()) return;
        StartAutoSync();
        init->Resolve();
      });
    });
  });
  return init;
}

// Success and failure of LoadConfig both end in rebuild, as does a missing config service, so the
// maps are rebuilt from whatever config holds and the promise resolves in each case.
Ref<Core::IPromise<>> ProgressTracker::SyncSettings() {
  Ref<Promise<>> done = Promise<>::Create();
  auto rebuild = [this, alive = std::weak_ptr<char>(lifetime), done] {
    if (!alive.expired()) RebuildSettingsMaps();
    done->Resolve();
  };
  if (services.cloudConfig == nullptr) {
    rebuild();
    return done;
  }
  Ref<Core::IPromise<>> load = services.cloudConfig->LoadConfig(config);
  load->Done(rebuild);
  load->Catch([rebuild](const Core::Error&) { rebuild(); });
  return done;
}

void ProgressTracker::RebuildSettingsMaps() {
  questConfigs.clear();
  achievementConfigs.clear();
  // emplace keeps the first entry for an id: with two quests named "a", the second is reported and
  // left out.
  for (const QuestConfig& quest : config.quests) {
    if (!questConfigs.emplace(quest.id, quest).second) WriteError("Multiple quests with same id: " + quest.id);
  }
  for (const AchievementConfig& achievement : config.achievements) {
    if (!achievementConfigs.emplace(achievement.id, achievement).second) {
      WriteError("Multiple achievement with same id: " + achievement.id);
    }
  }
}

// Asks the restore handler, per record, for an amount to add to the current progress and feeds it
// through the Apply methods, so caps, status checks and events hold here too. It changes only
// local data; the sync follows in GetInitPromise.
void ProgressTracker::RestoreCountedProgress() {
  if (services.restoreHandler != nullptr) {
    // Copies of the ids: an increment may add records.
    std::vector<std::pair<std::string, std::int32_t>> achievements;
    for (const AchievementData& achievement : localData.achievements) {
      const auto step = static_cast<std::size_t>(std::max(achievement.currentStep, 0));
      achievements.emplace_back(achievement.id, step < achievement.steps.size() ? achievement.steps[step].progress : 0);
    }
    std::vector<std::pair<std::string, std::int32_t>> quests;
    for (const QuestData& quest : localData.quests) quests.emplace_back(quest.id, quest.progress);
    for (const auto& [id, current] : achievements) {
      std::int32_t pending = 0;
      services.restoreHandler->RestoreAchievements(id, current, pending);
      ApplyAchievementIncrement(id, pending);
    }
    for (const auto& [id, current] : quests) {
      std::int32_t pending = 0;
      services.restoreHandler->RestoreQuests(id, current, pending);
      ApplyQuestIncrement(id, pending);
    }
  }
  // Zero means no sync has run yet, so the next SyncData passes the throttle.
  lastSyncTime = 0;
}

// Adds records for configured items that have none and leaves existing ones untouched. A fresh
// start takes in every quest, a sync only the auto-start ones. The lookup before each push also
// keeps a repeated config id from producing two records.
void ProgressTracker::AddMissingRecords(bool everyQuest) {
  for (const QuestConfig& quest : config.quests) {
    if ((everyQuest || quest.autoStart) && FindQuest(quest.id) == nullptr && questConfigs.contains(quest.id)) {
      localData.quests.push_back(CreateQuest(quest));
    }
  }
  for (const AchievementConfig& achievement : config.achievements) {
    if (FindAchievement(achievement.id) == nullptr && achievementConfigs.contains(achievement.id)) {
      localData.achievements.push_back(CreateAchievement(achievement));
    }
  }
}

std::int64_t ProgressTracker::TotalProgress(const ProgressData& data) const {
  return TotalProgressOf(data.achievements, data.quests, [this](const std::string& id) -> std::optional<std::int32_t> {
    const auto found = questConfigs.find(id);
    if (found == questConfigs.end()) return std::nullopt;
    return found->second.targetAmount;
  });
}

Ref<Core::IPromise<>> ProgressTracker::SyncData() {
  const double now = Realtime();
  // The first sync of a run always goes ahead; later ones keep the throttle.
  if (lastSyncTime > 0 && now - lastSyncTime < SyncThrottleSeconds) return Promise<>::Resolved();
  // Zero would read as never synced, so a first sync at time 0 is stored as 1e-9 and still starts
  // the throttle. Set before the call, it also holds back further syncs for the throttle's span
  // while this one is in flight.
  lastSyncTime = std::max(now, 1e-9);
  // Done before the checksum is taken, so newly configured items are part of the comparison.
  AddMissingRecords(false);
  Ref<Promise<>> done = Promise<>::Create();
  if (services.cloudScript == nullptr) {
    done->Resolve();
    return done;
  }
  std::weak_ptr<char> alive = lifetime;
  services.cloudScript->ExecuteCloudScript<GetSummaryResponse>("GetProgressSummary", nullptr, false, false)
      ->Done([this, alive, done](const std::pair<GetSummaryResponse, CloudScriptResponseCode>& answer) {
        // Without a usable summary there is nothing to compare, so local data stays until a later
        // sync.
        if (alive.expired() || answer.second != CloudScriptResponseCode::OK) {
          done->Resolve();
          return;
        }
        switch (DecideSync(ProgressChecksumOf(localData), TotalProgress(localData), answer.first.md5,
                           answer.first.totalProgress)) {
          case SyncAction::Nothing:
            done->Resolve();
            break;
          case SyncAction::Download:
            Download(done);
            break;
          case SyncAction::Upload:
            Upload(done);
            break;
        }
      });
  return done;
}

// Replaces localData with the server's copy unless that is behind, without losing increments made
// while the call was out: those are gathered in sinceDownload as long as downloadsInFlight is
// above 0.
void ProgressTracker::Download(const Ref<Promise<>>& done) {
  WriteLog("Getting progress from cloud...");
  ++downloadsInFlight;
  std::weak_ptr<char> alive = lifetime;
  services.cloudScript->ExecuteCloudScript<GetProgressDataResponse>("GetProgress", nullptr, false, false)
      ->Done([this, alive, done](const std::pair<GetProgressDataResponse, CloudScriptResponseCode>& answer) {
        if (alive.expired()) {
          done->Resolve();
          return;
        }
        --downloadsInFlight;
        // With another download still out the list is copied, because that answer will need it
        // too; the last answer takes the list and empties it.
        std::vector<Increment> meanwhile = downloadsInFlight == 0 ? std::move(sinceDownload) : sinceDownload;
        if (downloadsInFlight == 0) sinceDownload.clear();
        if (answer.second == CloudScriptResponseCode::OK) {
          ProgressData downloaded{answer.first.achievements, answer.first.quests};
          // Progress may have grown locally since the request. With a total of 40 held and 35
          // downloaded the local data stays, and as it already contains the gathered increments
          // they are not replayed; from 40 on the download wins.
          if (TotalProgress(downloaded) >= TotalProgress(localData)) {
            WriteLog("Downloaded progress from cloud");
            localData = std::move(downloaded);
            // The replacement dropped these increments, so they are applied again on top. The
            // Apply methods are used because the Increment ones would also ask for another sync.
            for (const Increment& increment : meanwhile) {
              if (increment.quest) {
                ApplyQuestIncrement(increment.id, increment.amount);
              } else {
                ApplyAchievementIncrement(increment.id, increment.amount);
              }
            }
          }
        }
        done->Resolve();
      });
}

// Sends the records with a checksum and total computed from the same localData, so the parts
// agree. A failed upload is only logged; the promise still resolves.
void ProgressTracker::Upload(const Ref<Promise<>>& done) {
  GetProgressDataResponse sent;
  sent.version = BuildNumber();
  sent.bundle = Bundle();
  sent.achievements = localData.achievements;
  sent.quests = localData.quests;
  sent.md5 = ProgressChecksumOf(localData);
  // The sum is 64-bit but the field is 32-bit: 3000000000 goes out as 2147483647 instead of
  // wrapping.
  sent.totalProgress = static_cast<std::int32_t>(std::min<std::int64_t>(INT32_MAX, TotalProgress(localData)));
  std::weak_ptr<char> alive = lifetime;
  services.cloudScript->ExecuteCloudScript<UploadProgressResponse>("UploadProgress", sent, false, false)
      ->Done([this, alive, done](const std::pair<UploadProgressResponse, CloudScriptResponseCode>& answer) {
        if (!alive.expired()) {
          WriteLog(answer.second == CloudScriptResponseCode::OK
                       ? std::string("Uploaded local progress to cloud")
                       : std::string("Uploaded local progress to cloud failed: ") +
                             Core::CloudScriptResponseCodeName(answer.second));
        }
        done->Resolve();
      });
}

// Sets isLive by the kind of answer: a failed call means not live; an answer without code 200, or
// with versions that do not compare, means live; otherwise a comparison result of 0 or below means
// live. With the check off, isLive keeps its value from init.
Ref<Core::IPromise<>> ProgressTracker::CheckVersion() {
  if (!config.checkLiveVersion || services.cloudScript == nullptr) return Promise<>::Resolved();
  Ref<Promise<>> done = Promise<>::Create();
  std::weak_ptr<char> alive = lifetime;
  services.cloudScript->ExecuteCloudScript<GetVersionResponse>("GetVersion", GetVersionRequest{Bundle()}, false, false)
      ->Done([this, alive, done](const std::pair<GetVersionResponse, CloudScriptResponseCode>& answer) {
        if (!alive.expired()) {
          if (answer.second != CloudScriptResponseCode::OK) {
            isLive.SetValue(false);
          } else {
            const std::string appVersion = services.appVersion ? *services.appVersion : engine::Application::Version();
            const std::optional<int> order =
                answer.first.code == 200 ? CompareVersions(appVersion, answer.first.version) : std::nullopt;
            if (!order) {
              isLive.SetValue(true);
            } else {
              engine::Log::Info("Live version: " + answer.first.version + ", App version: " + appVersion);
              isLive.SetValue(*order <= 0);
            }
          }
        }
        done->Resolve();
      });
  return done;
}

// One pass runs settings, sync and version check, then waits and calls itself. The timer is armed
// only after the pass has finished, so the passes of this loop do not overlap. A frequency of 0 or
// less, or no timer, ends the loop.
void ProgressTracker::StartAutoSync() {
  if (config.configSyncFrequencySeconds <= 0 || services.timer == nullptr) return;
  std::weak_ptr<char> alive = lifetime;
  SyncSettings()->Done([this, alive] {
    if (alive.expired()) return;
    SyncData()->Done([this, alive] {
      if (alive.expired()) return;
      CheckVersion()->Done([this, alive] {
        if (alive.expired()) return;
        WriteLog("AutoSync completed");
        services.timer->WaitForUnscaled(static_cast<float>(config.configSyncFrequencySeconds))->Done([this, alive] {
          if (!alive.expired()) StartAutoSync();
        });
      });
    });
  });
}

// Finds the first match. The pointer goes into localData's vector and is stale once a record is
// added or a download replaces the data, so it must not be kept across a server call.
QuestData* ProgressTracker::FindQuest(const std::string& id) {
  auto found = std::find_if(localData.quests.begin(), localData.quests.end(),
                            [&](const QuestData& quest) { return quest.id == id; });
  return found == localData.quests.end() ? nullptr : &*found;
}

AchievementData* ProgressTracker::FindAchievement(const std::string& id) {
  auto found = std::find_if(localData.achievements.begin(), localData.achievements.end(),
                            [&](const AchievementData& achievement) { return achievement.id == id; });
  return found == localData.achievements.end() ? nullptr : &*found;
}

// Works on the record alone, without syncing, so that restore and replay can use it. An increment
// is refused without settings, without a record or while the quest is not Active, for instance on
// cooldown; a refusal raises no update event.
void ProgressTracker::ApplyQuestIncrement(const std::string& id, std::int32_t amount) {
  if (amount <= 0) return;
  const auto settings = questConfigs.find(id);
  if (settings == questConfigs.end()) {
    WriteError("Cannot increment quest with id '" + id + "'! Doesn't exist");
    return;
  }
  QuestData* quest = FindQuest(id);
  if (quest == nullptr) return;
  const ProgressItemStatus status = GetStatus(*quest, settings->second, ServerNow());
  if (status != ProgressItemStatus::Active) {
    WriteError("Cannot increment quest with id '" + id + "'! Current status is " + StatusName(status));
    return;
  }
  // Added in 64 bits and capped at the target: progress 8 plus 5 with a target of 10 gives 10.
  quest->progress = static_cast<std::int32_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(quest->progress) + amount, settings->second.targetAmount));
  onQuestUpdated.Raise(*quest);
}

// Unlike the quest version it checks no status: AddAchievementProgress decides how much fits and
// may move currentStep on. The event is raised even if a full last step swallowed the amount.
void ProgressTracker::ApplyAchievementIncrement(const std::string& id, std::int32_t amount) {
  if (amount <= 0) return;
  const auto settings = achievementConfigs.find(id);
  AchievementData* achievement = FindAchievement(id);
  if (settings == achievementConfigs.end()) {
    WriteError("Cannot find Achievement config with id '" + id + "'!");
    return;
  }
  if (achievement == nullptr) {
    WriteError("Cannot find Achievement data with id '" + id + "'!");
    return;
  }
  AddAchievementProgress(*achievement, settings->second, amount);
  onAchievementUpdated.Raise(*achievement);
}

// Rejects only when no record has the id. An increment refused for its status or settings still
// resolves, and the outcome of the sync is not waited for.
Ref<Core::IPromise<>> ProgressTracker::IncrementQuest(const std::string& id, std::int32_t amount) {
  if (FindQuest(id) == nullptr) return Promise<>::Rejected(Core::MakeError(id));
  ApplyQuestIncrement(id, amount);
  // A download already in flight may bring data without this change and overwrite it, so the
  // change is noted for replay. It is noted before SyncData, so that a download started from there
  // does not count this increment as a later one.
  if (downloadsInFlight > 0 && amount > 0) sinceDownload.push_back({true, id, amount});
  SyncData();
  return Promise<>::Resolved();
}

Ref<Core::IPromise<>> ProgressTracker::IncrementAchievement(const std::string& id, std::int32_t amount) {
  if (FindAchievement(id) == nullptr) return Promise<>::Rejected(Core::MakeError(id));
  ApplyAchievementIncrement(id, amount);
  if (downloadsInFlight > 0 && amount > 0) sinceDownload.push_back({false, id, amount});
  SyncData();
  return Promise<>::Resolved();
}

// Tells the listeners of onClaimError first, then the caller. An id without a record does not get
// here: the claims reject it without raising the event.
void ProgressTracker::Fail(const Ref<Promise<>>& promise, const std::string& message) {
  const Core::Error error = Core::MakeError(message);
  onClaimError.Raise(error);
  promise->Reject(error);
}

// Sends a copy of the local record and changes nothing locally until the server answers with code
// 200; then the wallet, the record and the event follow in that order, and the promise resolves
// last.
Ref<Core::IPromise<>> ProgressTracker::ClaimQuestReward(const std::string& id) {
  const QuestData* quest = FindQuest(id);
  if (quest == nullptr) return Promise<>::Rejected(Core::MakeError(id));
  Ref<Promise<>> done = Promise<>::Create();
  if (services.cloudScript == nullptr) {
    Fail(done, Core::CloudScriptResponseCodeName(CloudScriptResponseCode::NotLoggedIn));
    return done;
  }
  const ClaimQuestRequest request{*quest, BuildNumber(), Bundle()};
  std::weak_ptr<char> alive = lifetime;
  services.cloudScript->ExecuteCloudScript<ClaimQuestRewardResponse>("ClaimQuestReward", request, true, false)
      ->Done([this, alive, id, done](const std::pair<ClaimQuestRewardResponse, CloudScriptResponseCode>& answer) {
        if (alive.expired()) return;
        if (answer.second != CloudScriptResponseCode::OK)
          return Fail(done, Core::CloudScriptResponseCodeName(answer.second));
        if (answer.first.code != 200) return Fail(done, std::to_string(answer.first.code));
        if (services.wallet != nullptr) services.wallet->ForceRefresh(answer.first.wallet.quibCredits);
        // Looked up afresh, since the records may have been replaced or moved while the call was
        // out; if the quest is gone, the claim still resolves.
        if (QuestData* held = FindQuest(id)) {
          *held = answer.first.quest;
          onQuestUpdated.Raise(*held);
        }
        done->Resolve();
      });
  return done;
}

// Takes the same course as ClaimQuestReward; the server's answer replaces the achievement's record
// whole, steps included.
Ref<Core::IPromise<>> ProgressTracker::ClaimAchievementReward(const std::string& id) {
  const AchievementData* achievement = FindAchievement(id);
  if (achievement == nullptr) return Promise<>::Rejected(Core::MakeError(id));
  Ref<Promise<>> done = Promise<>::Create();
  if (services.cloudScript == nullptr) {
    Fail(done, Core::CloudScriptResponseCodeName(CloudScriptResponseCode::NotLoggedIn));
    return done;
  }
  const ClaimAchievementRequest request{*achievement, BuildNumber(), Bundle()};
  std::weak_ptr<char> alive = lifetime;
  services.cloudScript
      ->ExecuteCloudScript<ClaimAchievementRewardResponse>("ClaimAchievementReward", request, true, false)
      ->Done([this, alive, id, done](const std::pair<ClaimAchievementRewardResponse, CloudScriptResponseCode>& answer) {
        if (alive.expired()) return;
        if (answer.second != CloudScriptResponseCode::OK)
          return Fail(done, Core::CloudScriptResponseCodeName(answer.second));
        if (answer.first.code != 200) return Fail(done, std::to_string(answer.first.code));
        if (services.wallet != nullptr) services.wallet->ForceRefresh(answer.first.wallet.quibCredits);
        if (AchievementData* held = FindAchievement(id)) {
          *held = answer.first.achievement;
          onAchievementUpdated.Raise(*held);
        }
        done->Resolve();
      });
  return done;
}

// Joins each record with its settings and a claim callback; records whose id is not in the config
// are skipped. The callback captures the id, not the record, so it still works after localData was
// replaced, but it needs the tracker alive when called.
Ref<Core::IPromise<std::vector<Core::IProgressTracker::AchievementEntry>>> ProgressTracker::GetAchievements() {
  std::vector<AchievementEntry> entries;
  for (const AchievementData& data : localData.achievements) {
    const auto settings = achievementConfigs.find(data.id);
    if (settings == achievementConfigs.end()) continue;
    const std::string id = data.id;
    entries.emplace_back(settings->second, data, [this, id] { return ClaimAchievementReward(id); });
  }
  return Promise<std::vector<AchievementEntry>>::Resolved(std::move(entries));
}

Ref<Core::IPromise<std::vector<Core::IProgressTracker::QuestEntry>>> ProgressTracker::GetQuests() {
  std::vector<QuestEntry> entries;
  for (const QuestData& data : localData.quests) {
    const auto settings = questConfigs.find(data.id);
    if (settings == questConfigs.end()) continue;
    const std::string id = data.id;
    entries.emplace_back(settings->second, data, [this, id] { return ClaimQuestReward(id); });
  }
  return Promise<std::vector<QuestEntry>>::Resolved(std::move(entries));
}

ProgressItemStatus ProgressTracker::GetQuestStatus(const std::string& id) {
  const auto settings = questConfigs.find(id);
  QuestData* quest = FindQuest(id);
  if (settings == questConfigs.end() || quest == nullptr) return ProgressItemStatus::Obsolete;
  return GetStatus(*quest, settings->second, ServerNow());
}

ProgressItemStatus ProgressTracker::GetAchievementStatus(const std::string& id) {
  const auto settings = achievementConfigs.find(id);
  const AchievementData* achievement = FindAchievement(id);
  if (settings == achievementConfigs.end() || achievement == nullptr) return ProgressItemStatus::Obsolete;
  return GetStatus(*achievement, settings->second);
}

QuestConfig ProgressTracker::GetQuestConfig(const std::string& id) {
  const auto found = questConfigs.find(id);
  return found == questConfigs.end() ? QuestConfig{} : found->second;
}

AchievementConfig ProgressTracker::GetAchievementConfig(const std::string& id) {
  const auto found = achievementConfigs.find(id);
  return found == achievementConfigs.end() ? AchievementConfig{} : found->second;
}

// Clamped at 0: with the unlock at 1000 and server time 940 it gives 60, and from 1000 on it gives
// 0, as it does for an unknown id.
std::chrono::seconds ProgressTracker::GetQuestCooldown(const std::string& id) {
  const QuestData* quest = FindQuest(id);
  if (!questConfigs.contains(id) || quest == nullptr) return std::chrono::seconds(0);
  const std::int64_t now = ServerNow();
  return std::chrono::seconds(now < quest->unlockTimestamp ? quest->unlockTimestamp - now : 0);
}

void ProgressTracker::RefreshCredits() {
  if (services.wallet != nullptr) services.wallet->Refresh();
}

std::pair<std::int32_t, std::int32_t> ProgressTracker::GetQuestProgress(const std::string& id) {
  const auto settings = questConfigs.find(id);
  const QuestData* quest = FindQuest(id);
  if (settings == questConfigs.end() || quest == nullptr) return {-1, -1};
  return GetProgress(*quest, settings->second);
}

// The third value is the index of the current step, counted from 0; an id without settings or
// record gives -1 in all three places.
std::tuple<std::int32_t, std::int32_t, std::int32_t> ProgressTracker::GetAchievementProgress(const std::string& id) {
  const auto settings = achievementConfigs.find(id);
  const AchievementData* achievement = FindAchievement(id);
  if (settings == achievementConfigs.end() || achievement == nullptr) return {-1, -1, -1};
  const auto [progress, target] = GetProgress(*achievement, settings->second);
  return {progress, target, achievement->currentStep};
}

// Quests are looked at first, so quest is true only when a completed quest ended the search; with
// a true result and quest false, the reward belongs to an achievement.
bool ProgressTracker::IsAnyRewardAvailable(bool& quest) {
  const std::int64_t now = ServerNow();
  for (QuestData& data : localData.quests) {
    const auto settings = questConfigs.find(data.id);
    if (settings != questConfigs.end() && GetStatus(data, settings->second, now) == ProgressItemStatus::Completed) {
      quest = true;
      return true;
    }
  }
  quest = false;
  for (const AchievementData& data : localData.achievements) {
    const auto settings = achievementConfigs.find(data.id);
    if (settings != achievementConfigs.end() && GetStatus(data, settings->second) == ProgressItemStatus::Completed) {
      return true;
    }
  }
  return false;
}

std::optional<QuestData> ProgressTracker::FindQuestData(const std::string& id) {
  const QuestData* quest = FindQuest(id);
  return quest == nullptr ? std::nullopt : std::optional<QuestData>(*quest);
}

// Looks at the first step only, since increments move through the steps in order. A claimed reward
// counts as completed even when the stored progress is below the configured target.
bool ProgressTracker::AtLeastOneAchievementCompleted() {
  for (const AchievementData& data : localData.achievements) {
    const auto settings = achievementConfigs.find(data.id);
    if (settings == achievementConfigs.end() || data.steps.empty() || settings->second.steps.empty()) continue;
    if (data.steps.front().rewardClaimed ||
        data.steps.front().progress >= settings->second.steps.front().targetAmount) {
      return true;
    }
  }
  return false;
}

// Runs when the boot object reports a pause: first the reminders for quests on cooldown, then the
// local save that a later init reads back.
void ProgressTracker::OnPaused() {
  if (services.notifications != nullptr) {
    const std::int64_t now = ServerNow();
    for (QuestData& data : localData.quests) {
      const auto settings = questConfigs.find(data.id);
      if (settings == questConfigs.end() || GetStatus(data, settings->second, now) != ProgressItemStatus::OnCooldown) {
        continue;
      }
      // With the unlock at 5000 and now at 1400 the reminder is due in 3600 seconds; it is
      // scheduled only if that exceeds the configured minimum.
      const std::int64_t remaining = data.unlockTimestamp - now;
      if (remaining > config.minDelayToShowQuestNotification) {
        services.notifications->ScheduleDefault(config.questNotificationMessageKey, config.questNotificationDescKey,
                                                remaining);
      }
    }
  }
  if (services.cache != nullptr) {
    services.cache->Serialize(ProgressChecksum{ProgressChecksumOf(localData)});
    services.cache->Serialize(localData);
  }
}
}  // namespace Corvane::ProgressTracker
