/*
 * Supplies the two modules that the progress windows read from: a server clock that moves only
 * when a test sets it, and a tracker over plain vectors of records. A test edits a record directly
 * and then raises the matching event, as editing alone notifies nobody. The tracker judges quests
 * by the fake clock's current value, so moving the clock can change a status without touching a
 * record. Both modules publish themselves through a static `current` pointer, since the
 * application creates them.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/events/HandlerList.h"
#include "core/events/StatefulEvent.h"
#include "core/interfaces/IProgressTracker.h"
#include "core/interfaces/IServerTime.h"
#include "core/modules/Module.h"
#include "core/promises/Promise.h"
#include "core/shareddata/ProgressStatus.h"

namespace rewards_tests {

/// The server clock, set by the test.
class FakeClock : public Corvane::Core::Module, public Corvane::Core::IServerTime {
 public:
  static inline FakeClock* current = nullptr;
  FakeClock() { current = this; }
  // The check keeps a newer clock published if an older one is destroyed after it was created.
  ~FakeClock() override {
    if (current == this) current = nullptr;
  }

  // Holds the current second and tells its subscribers when `SetValue` changes it, which is how
  // rows follow a countdown.
  Corvane::Core::StatefulEvent<std::int64_t> now{1'000'000};

  Corvane::Core::Ref<Corvane::Core::IPromise<std::int64_t>> GetUnixNow() override {
    // The promise is resolved with the value at the time of the call and does not follow later
    // changes.
    return Corvane::Core::Promise<std::int64_t>::Resolved(now.Value());
  }
  Corvane::Core::IStatefulEvent<std::int64_t>& Now() override { return now; }
  Corvane::Core::Ref<Corvane::Core::IPromise<std::chrono::local_seconds>> GetNow() override {
    return Corvane::Core::Promise<std::chrono::local_seconds>::Resolved(
        std::chrono::local_seconds(std::chrono::seconds(now.Value())));
  }
  // Stops at zero: with the clock at 1,000,000 a stamp of 1,000,090 gives 90, and an equal or past
  // stamp gives 0.
  std::int64_t GetSecondsLeft(std::int64_t timeStamp) override {
    return timeStamp > now.Value() ? timeStamp - now.Value() : 0;
  }
};

/// A progress tracker over records the test writes: it lists them at once, judges them with the real rules on the
/// fake clock, and keeps every claim, refresh and increment it is asked for.
class ScriptedTracker : public Corvane::Core::Module, public Corvane::Core::IProgressTracker {
 public:
  using QuestConfig = Corvane::SharedData::QuestConfig;
  using QuestData = Corvane::SharedData::QuestData;
  using AchievementConfig = Corvane::SharedData::AchievementConfig;
  using AchievementData = Corvane::SharedData::AchievementData;
  using Status = Corvane::SharedData::ProgressItemStatus;
  template <class T = void>
  using Promise = Corvane::Core::Promise<T>;
  template <class T>
  using Ref = Corvane::Core::Ref<T>;

  static inline ScriptedTracker* current = nullptr;
  ScriptedTracker() { current = this; }
  ~ScriptedTracker() override {
    if (current == this) current = nullptr;
  }

  // Configuration and record sit side by side in the order they were added, which is also the
  // order of the lists handed out.
  std::vector<std::pair<QuestConfig, QuestData>> quests;
  std::vector<std::pair<AchievementConfig, AchievementData>> achievements;
  // One line per call in order of arrival, with the method's name first, as in "ClaimQuestReward
  // daily" or "IncrementQuest daily 2".
  std::vector<std::string> calls;
  int refreshes = 0;
  /// The answer of the next increment; resolved at once when empty.
  Ref<Promise<>> nextIncrement;
  // Raised by the tests themselves; no method of this class raises it.
  Corvane::Core::EventSource<const Corvane::Core::Error&> claimError;
  Corvane::Core::EventSource<const AchievementData&> achievementUpdated;
  Corvane::Core::EventSource<const QuestData&> questUpdated;

  /// Adds a quest of target `target` with `progress`, and its record.
  QuestData& AddQuest(const std::string& id, std::int32_t target, std::int32_t progress, std::int32_t reward = 5) {
    QuestConfig config;
    config.id = id;
    config.titleKey = id + "_title";
    config.descriptionKey = id + "_description";
    config.targetAmount = target;
    config.reward = reward;
    // The record starts as the shared rules create it for this configuration, and only its
    // progress is then replaced.
    QuestData data = Corvane::SharedData::CreateQuest(config);
    data.progress = progress;
    quests.emplace_back(config, data);
    // The reference lies inside the vector, so another `AddQuest` may leave it dangling; use it up
    // first or look the quest up again by id.
    return quests.back().second;
  }
  /// Adds an achievement of `steps` steps of target 10 each, on step `currentStep` at `progress`.
  AchievementData& AddAchievement(const std::string& id, int steps, std::int32_t currentStep, std::int32_t progress) {
    AchievementConfig config;
    config.id = id;
    config.titleKey = id + "_title";
    config.steps.clear();
    // Three steps become {10, 0, 10}, {20, 0, 10} and {30, 0, 10}: the reward grows with each step
    // while the target stays 10.
    for (int step = 0; step < steps; ++step) config.steps.push_back({10 * (step + 1), 0, 10});
    AchievementData data;
    data.id = id;
    data.currentStep = currentStep;
    // Records exist only up to the current step. With 3 steps and `currentStep` 1 this gives a
    // rewarded step 0 and an open step 1; with `currentStep` 3 it gives three rewarded ones.
    for (int step = 0; step <= currentStep && step < steps; ++step) data.steps.push_back({step < currentStep, 10});
    // Overwrites the 10 that the loop put into the open step. When all steps are done there is no
    // open step, and `progress` is ignored.
    if (currentStep < steps) data.steps.back().progress = progress;
    achievements.emplace_back(config, data);
    return achievements.back().second;
  }
  // The id must belong to a quest that was added, as the lookup's result is used without a check.
  void RaiseQuest(const std::string& id) { questUpdated.Raise(*Quest(id)); }
  void RaiseAchievement(const std::string& id) { achievementUpdated.Raise(*Achievement(id)); }

  // Returns the first match, or null for an unknown id. The pointer has the same short life as the
  // reference from `AddQuest`.
  QuestData* Quest(const std::string& id) {
    for (auto& [config, data] : quests)
      if (config.id == id) return &data;
    return nullptr;
  }
  AchievementData* Achievement(const std::string& id) {
    for (auto& [config, data] : achievements)
      if (config.id == id) return &data;
    return nullptr;
  }

  Corvane::Core::HandlerList<const Corvane::Core::Error&>& OnClaimError() override { return claimError.Subscribers(); }
  Corvane::Core::HandlerList<const AchievementData&>& OnAchievementUpdated() override {
    return achievementUpdated.Subscribers();
  }
  Corvane::Core::HandlerList<const QuestData&>& OnQuestUpdated() override { return questUpdated.Subscribers(); }
  Ref<Corvane::Core::IPromise<std::vector<AchievementEntry>>> GetAchievements() override {
    std::vector<AchievementEntry> entries;
    for (const auto& [config, data] : achievements) {
      // The claim callback keeps its own copy of the id, because `config` refers into a vector
      // that can move its elements when more are added. It also holds `this`, so it must not be
      // called once the tracker is gone.
      const std::string id = config.id;
      entries.emplace_back(config, data, [this, id] { return ClaimAchievementReward(id); });
    }
    return Promise<std::vector<AchievementEntry>>::Resolved(entries);
  }
  Ref<Corvane::Core::IPromise<std::vector<QuestEntry>>> GetQuests() override {
    std::vector<QuestEntry> entries;
    for (const auto& [config, data] : quests) {
      const std::string id = config.id;
      entries.emplace_back(config, data, [this, id] { return ClaimQuestReward(id); });
    }
    // Resolved before it is returned, so a window does not have to wait for its list.
    return Promise<std::vector<QuestEntry>>::Resolved(entries);
  }
  Ref<Corvane::Core::IPromise<>> IncrementAchievement(const std::string& id, std::int32_t amount) override {
    // Only noted down: unlike a quest's increment, this leaves the achievement's progress as it
    // was.
    calls.push_back("IncrementAchievement " + id + " " + std::to_string(amount));
    return Promise<>::Resolved();
  }
  Ref<Corvane::Core::IPromise<>> IncrementQuest(const std::string& id, std::int32_t amount) override {
    calls.push_back("IncrementQuest " + id + " " + std::to_string(amount));
    // The progress changes before the returned promise settles and is not capped at the target; an
    // unknown id is noted but changes nothing.
    if (QuestData* data = Quest(id)) data->progress += amount;
    // A prepared answer serves one increment. It is handed out and the field emptied in one step,
    // so the next call resolves at once again.
    if (nextIncrement) return std::exchange(nextIncrement, {});
    return Promise<>::Resolved();
  }
  Ref<Corvane::Core::IPromise<>> ClaimAchievementReward(const std::string& id) override {
    calls.push_back("ClaimAchievementReward " + id);
    return Promise<>::Create();
  }
  Ref<Corvane::Core::IPromise<>> ClaimQuestReward(const std::string& id) override {
    calls.push_back("ClaimQuestReward " + id);
    // The promise is left pending and the record unclaimed, so a test can look at the state
    // between a claim and its outcome.
    return Promise<>::Create();
  }
  Status GetQuestStatus(const std::string& id) override {
    for (auto& [config, data] : quests)
      if (config.id == id) return Corvane::SharedData::GetStatus(data, config, Now());
    return Status::Obsolete;
  }
  QuestConfig GetQuestConfig(const std::string& id) override {
    for (const auto& [config, data] : quests)
      if (config.id == id) return config;
    return {};
  }
  AchievementConfig GetAchievementConfig(const std::string& id) override {
    for (const auto& [config, data] : achievements)
      if (config.id == id) return config;
    return {};
  }
  // A fixed answer that does not look at the quest's unlock time.
  std::chrono::seconds GetQuestCooldown(const std::string&) override { return std::chrono::seconds(0); }
  Status GetAchievementStatus(const std::string& id) override {
    for (const auto& [config, data] : achievements)
      if (config.id == id) return Corvane::SharedData::GetStatus(data, config);
    return Status::Obsolete;
  }
  void RefreshCredits() override { ++refreshes; }
  // A fixed answer, whatever progress the quest's record holds.
  std::pair<std::int32_t, std::int32_t> GetQuestProgress(const std::string&) override { return {-1, -1}; }
  std::tuple<std::int32_t, std::int32_t, std::int32_t> GetAchievementProgress(const std::string&) override {
    return {-1, -1, -1};
  }
  bool IsAnyRewardAvailable(bool& quest) override {
    // Quests come before achievements, so `quest` is true when both have something to claim. The
    // return line sets the flag and returns true in one expression. If nothing is ready the flag
    // keeps the caller's value, so it means something only after a true result.
    for (const auto& [config, data] : quests)
      if (GetQuestStatus(config.id) == Status::Completed) return quest = true;
    for (const auto& [config, data] : achievements) {
      if (GetAchievementStatus(config.id) == Status::Completed) {
        quest = false;
        return true;
      }
    }
    return false;
  }
  Corvane::Core::IStatefulEvent<bool>& IsAppLive() override { return live; }
  std::optional<QuestData> FindQuestData(const std::string& id) override {
    // Hands out a copy, so changing the result does not alter the tracker's record.
    if (QuestData* data = Quest(id)) return *data;
    return std::nullopt;
  }
  bool AtLeastOneAchievementCompleted() override { return false; }

 private:
  // Falls back to 0 when no clock exists, so a status can still be computed.
  static std::int64_t Now() { return FakeClock::current != nullptr ? FakeClock::current->now.Value() : 0; }
  Corvane::Core::StatefulEvent<bool> live{true};
};

}  // namespace rewards_tests
