#pragma once

#include "core/shareddata/AchievementConfig.h"
#include "core/shareddata/AchievementData.h"
#include "rewards/progress/ui/BaseProgressView.h"
#include "ui/widgets/StarBar.h"

namespace Corvane::ProgressTracker::UI {
/// An achievement's row; an achievement of several steps also shows one star per step, filled up to its current step
/// (all of them once it is rewarded).
class AchievementView : public BaseProgressView<SharedData::AchievementConfig, SharedData::AchievementData> {
  ENGINE_TYPE(AchievementView)

  void Describe(engine::FieldVisitor& visitor) override;

 protected:
  void OnClicked() override {}
  void OnSetUp(const Entry& entry) override;
  SharedData::ProgressItemStatus StatusOf(const SharedData::AchievementConfig& config,
                                          const SharedData::AchievementData& data) override;

 private:
  engine::ObjectRef<Utils::UI::StarBar> starBar;
};
}  // namespace Corvane::ProgressTracker::UI
