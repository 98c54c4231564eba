/*
 * Spreads an amount over an achievement's steps, carrying the surplus forward in a loop.
 */
#include "rewards/progress/ProgressIncrements.h"

#include <cstddef>

namespace Corvane::ProgressTracker {
void AddAchievementProgress(SharedData::AchievementData& data, const SharedData::AchievementConfig& config,
                            std::int32_t amount) {
  if (amount < 1) return;
  // Held in 64 bits, so the sum with a large amount cannot wrap.
  std::int64_t added = amount;
  // With targets 10 and 20, step 0 at 8 and an amount of 5, 13 passes 10: step 0 stays at 10 and
  // the surplus 3 goes to step 1, if overshoot is allowed.
  while (data.currentStep >= 0 && static_cast<std::size_t>(data.currentStep) < config.steps.size()) {
    const std::size_t step = static_cast<std::size_t>(data.currentStep);
    if (data.steps.size() <= step) data.steps.resize(step + 1, {false, config.steps[step].startAmount});
    const std::int64_t target = config.steps[step].targetAmount;
    const std::int64_t progress = data.steps[step].progress + added;
    if (progress < target) {
      data.steps[step].progress = static_cast<std::int32_t>(progress);
      return;
    }
    data.steps[step].progress = static_cast<std::int32_t>(target);
    const std::int64_t overflow = progress - target;
    if (overflow < 1 || !config.allowOvershoot || step + 1 >= config.steps.size()) return;
    data.currentStep += 1;
    if (data.steps.size() <= step + 1) data.steps.push_back({false, config.steps[step + 1].startAmount});
    added = overflow;
  }
}
}  // namespace Corvane::ProgressTracker
