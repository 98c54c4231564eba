/*
 * Keeps the badge's game object active only while the tracker reports a claimable reward. Awake
 * hides it and waits for the modules before looking the tracker up. From then on each quest or
 * achievement update leads to Refresh, which asks the tracker anew instead of reading the event's
 * data.
 */
#include "rewards/progress/ui/ProgressNotificator.h"

#include "core/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace Corvane::ProgressTracker::UI {
void ProgressNotificator::Awake() {
  GetGameObject()->SetActive(false);
  engine::ObjectRef<ProgressNotificator> self(this);
  Core::App<>::WaitForState(Core::AppState::ModulesInitialized, [self] {
    ProgressNotificator* badge = self.Get();
    Core::IApp* app = Core::App<>::Core();
    if (badge == nullptr || app == nullptr) return;
    badge->progressTracker = app->GetModule<Core::IProgressTracker>();
    Core::IProgressTracker* tracker = badge->progressTracker;
    if (tracker == nullptr) return;
    badge->questUpdated = tracker->OnQuestUpdated().SubscribeScoped([self](const SharedData::QuestData&) {
      if (self.Get() != nullptr) self->Refresh();
    });
    badge->achievementUpdated =
        tracker->OnAchievementUpdated().SubscribeScoped([self](const SharedData::AchievementData&) {
          if (self.Get() != nullptr) self->Refresh();
        });
    // Shows a reward that was already claimable before the subscriptions were made, without
    // waiting for an update.
    badge->Refresh();
  });
}

void ProgressNotificator::Refresh() {
  bool quest = false;
  GetGameObject()->SetActive(progressTracker != nullptr && progressTracker->IsAnyRewardAvailable(quest));
}
}  // namespace Corvane::ProgressTracker::UI
