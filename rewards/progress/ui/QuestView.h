#pragma once

#include <cstdint>

#include "core/shareddata/QuestConfig.h"
#include "core/shareddata/QuestData.h"
#include "engine/events/Event.h"
#include "rewards/progress/ui/BaseProgressView.h"

namespace Corvane::ProgressTracker::UI {
/// A quest's row. While the quest is on cooldown the row follows the server clock and counts down to its unlock
/// time; once the cooldown ends it sets itself up again with its new status and stops following the clock.
class QuestView : public BaseProgressView<SharedData::QuestConfig, SharedData::QuestData> {
  ENGINE_TYPE(QuestView)

  /// Raised with the quest's record at the end of every set-up, so that a component on the row can follow it.
  engine::Event<const SharedData::QuestData&>& OnQuestSetup() { return onQuestSetup; }

  void OnDestroy() override;
  void Describe(engine::FieldVisitor& visitor) override;

 protected:
  void OnClicked() override {}
  void OnSetUp(const Entry& entry) override;
  SharedData::ProgressItemStatus StatusOf(const SharedData::QuestConfig& config,
                                          const SharedData::QuestData& data) override;

 private:
  void OnServerTimeChanged(std::int64_t now);
  void WriteCooldown(std::int64_t now);

  engine::ObjectRef<engine::Text> cooldownText;
  engine::Event<const SharedData::QuestData&> onQuestSetup;
  engine::ScopedSubscription clock;
};
}  // namespace Corvane::ProgressTracker::UI
