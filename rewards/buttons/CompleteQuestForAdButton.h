#pragma once

#include "core/shareddata/QuestData.h"
#include "engine/canvas/Button.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"
#include "rewards/progress/ui/QuestView.h"

namespace ZentavoSDK {
/// A button inside a quest row that advances the quest by one for a watched rewarded advert. It shows only while the
/// row's quest is active, and runs one advert at a time. Outside a quest row it logs an error and stays inert.
class CompleteQuestForAdButton : public engine::Behaviour {
  ENGINE_TYPE(CompleteQuestForAdButton)

  /// The placement the advert is shown under.
  static constexpr const char* placement = "quests_window";

  void Start() override;

  /// Shows the button exactly while the tracker holds the quest as active.
  void QuestViewOnOnQuestSetup(const Corvane::SharedData::QuestData& data);
  /// Shows a rewarded advert, then advances the quest by one when the reward was earned; ignored while an advert it
  /// started runs.
  void OnWatchAdClick();

  bool IsWatchingAd() const { return isWatchingAd; }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  engine::ObjectRef<engine::Button> watchAdButton;
  engine::ObjectRef<Corvane::ProgressTracker::UI::QuestView> questView;
  bool isWatchingAd = false;
  engine::ScopedSubscription questSetup;
};
}  // namespace ZentavoSDK
