/*
 * Turns the title data's JSON into rules and merges a client's records into the server's under
 * them. MergeUpload pairs each sent record with its rule and its stored record, lets Budget turn
 * the elapsed time into an allowance, and passes all of it to MergeQuest or MergeAchievement.
 * These work on copies and keep no state, so saving the result and moving the clock are left to
 * the caller. Settings of the wrong type fall back to a default or drop the item instead of
 * failing the call.
 */
#include "backend/functions/ProgressRules.h"

#include <algorithm>
#include <limits>

namespace backend {
namespace {

using Corvane::SharedData::AchievementData;
using Corvane::SharedData::ProgressData;
using Corvane::SharedData::QuestData;

// Missing, fractional or non-numeric values become 0, and the rest is clamped: -5 gives 0 and
// 3000000000 gives 2147483647.
std::int32_t IntOf(const engine::Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return 0;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(found->get<std::int64_t>(), 0, INT32_MAX));
}

// Only a JSON true counts; 1 or "true" reads as false.
bool BoolOf(const engine::Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

// An explicit 0 or a negative rate is not replaced by the fallback. It yields 0, which gives the
// item no budget and so stops its growth.
std::int64_t RateOf(const engine::Json& object, std::int64_t fallback) {
  const auto found = object.find("maxProgressPerHour");
  if (found == object.end() || !found->is_number_integer()) return fallback;
  return std::max<std::int64_t>(0, found->get<std::int64_t>());
}

std::string IdOf(const engine::Json& object) {
  const auto found = object.find("id");
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The progress an item may gain in `elapsedMillis` at `perHour`, saturating rather than overflowing.
std::int64_t Budget(std::int64_t perHour, std::int64_t elapsedMillis) {
  // A clock that ran backwards gives a negative time and therefore no budget.
  if (perHour <= 0 || elapsedMillis <= 0) return 0;
  // Floating point keeps the product from overflowing 64 bits. A rate of 10000 over 90000 ms gives
  // 250; fractions are cut off, so 10 per hour over five minutes gives 0.
  const long double budget = static_cast<long double>(perHour) * static_cast<long double>(elapsedMillis) / 3'600'000.0L;
  return budget >= static_cast<long double>(INT32_MAX) ? INT32_MAX : static_cast<std::int64_t>(budget);
}

QuestData MergeQuest(QuestData merged, const QuestData& sent, const QuestRule& rule, std::int64_t budget,
                     std::int64_t nowSeconds) {
  if (merged.unlockTimestamp != 0 && merged.unlockTimestamp >= nowSeconds) return merged;
  const std::int64_t wanted = std::min<std::int64_t>(sent.progress, rule.targetAmount);
  // Growth is the missing part, at least 0 and at most the budget. With 40 held, 90 sent, a target
  // of 80 and a budget of 25, 80 is wanted and the result is 65. A target lowered below the held
  // progress takes nothing away.
  const std::int64_t grown = std::min<std::int64_t>(std::max<std::int64_t>(0, wanted - merged.progress), budget);
  merged.progress = static_cast<std::int32_t>(merged.progress + grown);
  return merged;
}

// Starts at the server's current step and goes on as long as progress carries over. A currentStep
// past the configured steps skips the loop and returns the record unchanged.
AchievementData MergeAchievement(AchievementData merged, const AchievementData& sent, const AchievementRule& rule,
                                 std::int64_t budget) {
  const std::size_t configured = rule.steps.size();
  for (std::size_t step = static_cast<std::size_t>(std::max(0, merged.currentStep)); step < configured; ++step) {
    if (merged.steps.size() <= step) {
      merged.steps.resize(step + 1);
      // The start amount is set only when the record is created, so progress already held is not
      // reset.
      merged.steps[step].progress = rule.steps[step].startAmount;
    }
    const std::int64_t target = rule.steps[step].targetAmount;
    const std::int64_t wanted =
        step < sent.steps.size() ? std::min<std::int64_t>(sent.steps[step].progress, target) : 0;
    AchievementData::Step& held = merged.steps[step];
    const std::int64_t grown = std::min<std::int64_t>(std::max<std::int64_t>(0, wanted - held.progress), budget);
    held.progress = static_cast<std::int32_t>(held.progress + grown);
    // All steps draw on one budget. With 90 to spend, a step going from 60 to its target of 100
    // uses 40, and the next one can grow by 50 at most.
    budget -= grown;
    // The client must also have moved past this step itself. When any condition fails the step
    // stays current, and claiming its reward is what moves it on.
    const bool carriesOn = held.progress >= target && rule.allowOvershoot && step + 1 < configured &&
                           sent.currentStep > static_cast<std::int32_t>(step);
    if (!carriesOn) break;
    merged.currentStep = static_cast<std::int32_t>(step + 1);
  }
  return merged;
}

}  // namespace

ProgressRules ProgressRules::FromTitleData(const std::string& text, std::int64_t defaultMaxProgressPerHour) {
  ProgressRules rules;
  // With exceptions off, broken JSON gives a discarded value, which is not an object and so ends
  // in empty rules.
  const engine::Json config = engine::Json::parse(text, nullptr, false);
  if (!config.is_object()) return rules;
  if (const auto quests = config.find("quests"); quests != config.end() && quests->is_array()) {
    for (const engine::Json& quest : *quests) {
      if (!quest.is_object()) continue;
      const std::string id = IdOf(quest);
      // The first item with an id wins; later ones do not overwrite it.
      if (id.empty() || rules.quests.contains(id)) continue;
      rules.quests[id] = {IntOf(quest, "targetAmount"), BoolOf(quest, "repeatable"), IntOf(quest, "cooldownHours"),
                          IntOf(quest, "reward"), RateOf(quest, defaultMaxProgressPerHour)};
    }
  }
  if (const auto achievements = config.find("achievements"); achievements != config.end() && achievements->is_array()) {
    for (const engine::Json& achievement : *achievements) {
      if (!achievement.is_object()) continue;
      const std::string id = IdOf(achievement);
      if (id.empty() || rules.achievements.contains(id)) continue;
      AchievementRule rule;
      rule.allowOvershoot = BoolOf(achievement, "allowOvershoot");
      rule.maxProgressPerHour = RateOf(achievement, defaultMaxProgressPerHour);
      if (const auto steps = achievement.find("steps"); steps != achievement.end() && steps->is_array()) {
        for (const engine::Json& step : *steps) {
          // Skipped entries leave no gap, so step indexes count the kept objects and not the
          // positions in the JSON array.
          if (!step.is_object()) continue;
          rule.steps.push_back({IntOf(step, "reward"), IntOf(step, "startAmount"), IntOf(step, "targetAmount")});
        }
      }
      // MergeUpload calls front() on the steps, so an achievement without any must not get into
      // the rules.
      if (!rule.steps.empty()) rules.achievements[id] = std::move(rule);
    }
  }
  return rules;
}

// An empty result means the quest has no settings, which differs from a target of 0.
std::optional<std::int32_t> ProgressRules::QuestTarget(const std::string& id) const {
  const auto found = quests.find(id);
  if (found == quests.end()) return std::nullopt;
  return found->second.targetAmount;
}

ProgressData MergeUpload(const ProgressData& server, const ProgressData& upload, const ProgressRules& rules,
                         std::int64_t elapsedMillis, std::int64_t nowSeconds) {
  // Starting from a copy keeps the stored records that the upload does not mention.
  ProgressData merged = server;
  for (const QuestData& sent : upload.quests) {
    const auto rule = rules.quests.find(sent.id);
    if (rule == rules.quests.end()) continue;
    auto held = std::find_if(merged.quests.begin(), merged.quests.end(),
                             [&](const QuestData& quest) { return quest.id == sent.id; });
    if (held == merged.quests.end()) {
      QuestData fresh;
      // The id is all that is copied from the sent quest, so its claim flag, count and cooldown
      // cannot enter the stored records this way.
      fresh.id = sent.id;
      merged.quests.push_back(fresh);
      // push_back may move the elements, so the iterator has to be taken again.
      held = merged.quests.end() - 1;
    }
    *held = MergeQuest(*held, sent, rule->second, Budget(rule->second.maxProgressPerHour, elapsedMillis), nowSeconds);
  }
  for (const AchievementData& sent : upload.achievements) {
    const auto rule = rules.achievements.find(sent.id);
    if (rule == rules.achievements.end()) continue;
    auto held = std::find_if(merged.achievements.begin(), merged.achievements.end(),
                             [&](const AchievementData& achievement) { return achievement.id == sent.id; });
    if (held == merged.achievements.end()) {
      AchievementData fresh;
      fresh.id = sent.id;
      fresh.steps.push_back({false, rule->second.steps.front().startAmount});
      merged.achievements.push_back(fresh);
      held = merged.achievements.end() - 1;
    }
    *held = MergeAchievement(*held, sent, rule->second, Budget(rule->second.maxProgressPerHour, elapsedMillis));
  }
  return merged;
}

}  // namespace backend
