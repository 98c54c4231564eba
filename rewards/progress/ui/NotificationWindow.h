#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/interfaces/IProgressTracker.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"
#include "ui/windows/WindowWithArgs.h"

namespace Corvane::ProgressTracker::UI {
struct NotificationWindowArgs {
  bool isQuest = false;
  std::int32_t reward = 0;
  std::string name;
};

/// A short toast that announces a quest or an achievement whose reward has just become claimable: it shows when a
/// record turns Completed (not on later updates of a record that stays Completed) and hides itself after
/// `stayDuration` seconds of real time. Its view button hides it and then opens the progress window.
class NotificationWindow : public Windows::WindowWithArgs<NotificationWindowArgs> {
  ENGINE_TYPE(NotificationWindow)

  using Args = NotificationWindowArgs;
  using WindowWithArgs::OnStartShowing;

  void Init(Windows::WindowsManager* windowsManager) override;
  void OnHidden() override;
  void OnStartShowing(const Args& args) override;

  /// Hides the toast and opens the progress window once it is hidden.
  void OnViewClicked();

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void Follow(Core::IProgressTracker* tracker);
  void OnQuestUpdated(const SharedData::QuestData& data);
  void OnAchievementUpdated(const SharedData::AchievementData& data);
  /// True when the record `key` has become Completed since it was last seen.
  bool BecameCompleted(const std::string& key, SharedData::ProgressItemStatus status);
  void HideLater(std::uint64_t show);

  engine::ObjectRef<engine::Text> itemNameText;
  engine::ObjectRef<engine::Text> rewardText;
  engine::ObjectRef<engine::Button> viewButton;
  float stayDuration = 0.5f;
  engine::ObjectRef<engine::GameObject> questTitle;
  engine::ObjectRef<engine::GameObject> achievementTitle;
  bool clickedView = false;
  Core::IProgressTracker* progressTracker = nullptr;

  /// The last status seen of each record ("q:" or "a:" followed by its id).
  std::map<std::string, SharedData::ProgressItemStatus> lastStatus;
  /// Counts the shows, so that the time-out of an earlier show leaves a later one alone.
  std::uint64_t shows = 0;
  engine::ScopedSubscription achievementUpdated;
  engine::ScopedSubscription questUpdated;
};
}  // namespace Corvane::ProgressTracker::UI
