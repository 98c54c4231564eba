/*
 * Extends the shared row setup with a star bar and supplies the status by which the base row picks
 * its scene objects.
 */
#include "rewards/progress/ui/AchievementView.h"

#include <utility>

namespace Corvane::ProgressTracker::UI {
SharedData::ProgressItemStatus AchievementView::StatusOf(const SharedData::AchievementConfig& config,
                                                         const SharedData::AchievementData& data) {
  return SharedData::GetStatus(data, config);
}

void AchievementView::OnSetUp(const Entry& entry) {
  BaseProgressView::OnSetUp(entry);
  const auto& [config, data, claim] = entry;
  Utils::UI::StarBar* stars = starBar.Get();
  // The star bar is optional; the base row is already filled in at this point.
  if (stars == nullptr) return;
  const int steps = static_cast<int>(config.steps.size());
  stars->GetGameObject()->SetActive(steps > 1);
  const bool rewarded = StatusOf(config, data) == SharedData::ProgressItemStatus::Rewarded;
  // With three steps, currentStep 1 gives (1, 3), while a rewarded record gives (3, 3).
  stars->SetUp(std::pair<int, int>(rewarded ? steps : data.currentStep, steps));
}

void AchievementView::Describe(engine::FieldVisitor& visitor) {
  BaseProgressView::Describe(visitor);
  visitor.Field("starBar", starBar);
}
}  // namespace Corvane::ProgressTracker::UI
