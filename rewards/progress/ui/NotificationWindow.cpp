/*
 * Listens to the tracker's record updates and turns a change to Completed into a toast. Init waits
 * for the modules before it follows the tracker; from then on both update handlers pass the
 * record's status through one map of last seen statuses, which decides whether to announce.
 * Showing fills the texts and starts a timer, and hiding, by timer or by button, ends in OnHidden,
 * where the clicked flag decides whether the progress window opens.
 */
#include "rewards/progress/ui/NotificationWindow.h"

#include <vector>

#include "core/app/App.h"
#include "core/interfaces/ITimer.h"
#include "engine/assets/FieldVisitor.h"
#include "rewards/progress/ui/ProgressTexts.h"
#include "rewards/progress/ui/ProgressTrackerWindow.h"
#include "ui/windows/WindowsManager.h"

namespace Corvane::ProgressTracker::UI {
using SharedData::ProgressItemStatus;

void NotificationWindow::Init(Windows::WindowsManager* windowsManager) {
  WindowWithArgs::Init(windowsManager);
  engine::ObjectRef<NotificationWindow> self(this);
  if (engine::Button* view = viewButton.Get()) {
    view->OnClick().AddListener(this, [self] {
      if (self.Get() != nullptr) self->OnViewClicked();
    });
  }
  Core::App<>::WaitForState(Core::AppState::ModulesInitialized, [self] {
    Core::IApp* app = Core::App<>::Core();
    if (self.Get() != nullptr && app != nullptr) self->Follow(app->GetModule<Core::IProgressTracker>());
  });
}

void NotificationWindow::Follow(Core::IProgressTracker* tracker) {
  // Stored before anything is requested, because the list callbacks below compare against it and
  // drop results that belong to a tracker followed earlier.
  progressTracker = tracker;
  if (tracker == nullptr) return;
  engine::ObjectRef<NotificationWindow> self(this);
  questUpdated = tracker->OnQuestUpdated().SubscribeScoped([self](const SharedData::QuestData& data) {
    if (self.Get() != nullptr) self->OnQuestUpdated(data);
  });
  achievementUpdated = tracker->OnAchievementUpdated().SubscribeScoped([self](const SharedData::AchievementData& data) {
    if (self.Get() != nullptr) self->OnAchievementUpdated(data);
  });
  // What is already claimable when the toast starts to follow was announced before, or is shown by the window.
  tracker->GetQuests()->Done([self, tracker](const std::vector<Core::IProgressTracker::QuestEntry>& quests) {
    if (self.Get() == nullptr || self->progressTracker != tracker) return;
    // try_emplace keeps a status that an update has already recorded before the list arrived.
    for (const auto& [config, data, claim] : quests)
      self->lastStatus.try_emplace("q:" + config.id, tracker->GetQuestStatus(config.id));
  });
  tracker->GetAchievements()->Done(
      [self, tracker](const std::vector<Core::IProgressTracker::AchievementEntry>& achievements) {
        if (self.Get() == nullptr || self->progressTracker != tracker) return;
        for (const auto& [config, data, claim] : achievements)
          self->lastStatus.try_emplace("a:" + config.id, tracker->GetAchievementStatus(config.id));
      });
}

// Records the new status on every call, so asking also uses up the change. For a new key,
// Completed gives true, a second Completed gives false, and Rewarded followed by Completed gives
// true again.
bool NotificationWindow::BecameCompleted(const std::string& key, ProgressItemStatus status) {
  const auto [it, added] = lastStatus.try_emplace(key, status);
  // A fresh entry already holds the new status, so without the test of added a record first seen
  // as Completed would count as announced.
  const bool was = !added && it->second == ProgressItemStatus::Completed;
  it->second = status;
  return status == ProgressItemStatus::Completed && !was;
}

void NotificationWindow::OnQuestUpdated(const SharedData::QuestData& data) {
  if (progressTracker == nullptr) return;
  if (!BecameCompleted("q:" + data.id, progressTracker->GetQuestStatus(data.id))) return;
  const SharedData::QuestConfig config = progressTracker->GetQuestConfig(data.id);
  if (Windows::WindowsManager* manager = Manager())
    manager->Show<NotificationWindow, Args>(
        Args{true, config.reward, LocalizedText(config.titleKey, config.targetAmount)});
}

void NotificationWindow::OnAchievementUpdated(const SharedData::AchievementData& data) {
  if (progressTracker == nullptr) return;
  if (!BecameCompleted("a:" + data.id, progressTracker->GetAchievementStatus(data.id))) return;
  const SharedData::AchievementConfig config = progressTracker->GetAchievementConfig(data.id);
  // Guards the index into steps. The status is already recorded here, so a later update that is
  // still Completed does not announce it either.
  if (data.currentStep < 0 || static_cast<std::size_t>(data.currentStep) >= config.steps.size()) return;
  const auto& step = config.steps[static_cast<std::size_t>(data.currentStep)];
  if (Windows::WindowsManager* manager = Manager())
    manager->Show<NotificationWindow, Args>(
        Args{false, step.reward, LocalizedText(config.titleKey, step.targetAmount)});
}

void NotificationWindow::OnStartShowing(const Args& args) {
  if (questTitle.Get() != nullptr) questTitle->SetActive(args.isQuest);
  if (achievementTitle.Get() != nullptr) achievementTitle->SetActive(!args.isQuest);
  if (itemNameText.Get() != nullptr) itemNameText->SetText(args.name);
  if (rewardText.Get() != nullptr) rewardText->SetText(std::to_string(args.reward));
  clickedView = false;
  // Each show takes a new number: if show 1's timer fires once shows is 2, the numbers differ and
  // the toast stays up.
  HideLater(++shows);
}

void NotificationWindow::HideLater(std::uint64_t show) {
  Core::IApp* app = Core::App<>::Core();
  Core::ITimer* timer = app != nullptr ? app->Timer() : nullptr;
  if (timer == nullptr) return;
  engine::ObjectRef<NotificationWindow> self(this);
  // By the time the wait ends the toast may be gone, shown again or already hidden, so all three
  // are checked.
  timer->WaitForUnscaled(stayDuration)->Done([self, show] {
    NotificationWindow* toast = self.Get();
    if (toast != nullptr && toast->shows == show && toast->IsShown()) toast->Hide();
  });
}

void NotificationWindow::OnViewClicked() {
  // Set before Hide, since OnHidden reads the flag to tell a click from a time-out.
  clickedView = true;
  Hide();
}

void NotificationWindow::OnHidden() {
  WindowWithArgs::OnHidden();
  if (!clickedView) return;
  // Cleared before the window opens, so that a later hide by time-out does not open it again.
  clickedView = false;
  Core::IApp* app = Core::App<>::Core();
  Core::IProgressTracker* tracker = app != nullptr ? app->GetModule<Core::IProgressTracker>() : nullptr;
  if (Windows::WindowsManager* manager = Manager(); manager != nullptr && tracker != nullptr)
    manager->Show<ProgressTrackerWindow, Core::IProgressTracker*>(tracker);
}

void NotificationWindow::Describe(engine::FieldVisitor& visitor) {
  WindowWithArgs::Describe(visitor);
  visitor.Field("itemNameText", itemNameText);
  visitor.Field("rewardText", rewardText);
  visitor.Field("viewButton", viewButton);
  visitor.Field("stayDuration", stayDuration);
  visitor.Field("questTitle", questTitle);
  visitor.Field("achievementTitle", achievementTitle);
}
}  // namespace Corvane::ProgressTracker::UI
