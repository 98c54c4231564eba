/*
 * Gives a quest row one step of progress for a watched rewarded advert. Start finds the enclosing
 * row and ties the button's visibility to that row's set-ups. A click runs a chain: the advert,
 * the quest increment, then a new set-up of the row with the tracker's data. Callbacks hold object
 * references and test them, because the button or the row may be gone when a promise settles.
 */
#include "rewards/buttons/CompleteQuestForAdButton.h"

#include <string>
#include <tuple>

#include "core/app/App.h"
#include "core/interfaces/IProgressTracker.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/diagnostics/Log.h"
#include "rewards/sdk/Zentavo.h"

namespace ZentavoSDK {
namespace {
// Gives null when there is no app, so callers test the result at each use instead of keeping it.
Corvane::Core::IProgressTracker* Tracker() {
  Corvane::Core::IApp* app = Corvane::Core::App<>::Core();
  return app != nullptr ? app->GetModule<Corvane::Core::IProgressTracker>() : nullptr;
}
}  // namespace

void CompleteQuestForAdButton::Start() {
  questView = GetComponentInParent<Corvane::ProgressTracker::UI::QuestView>();
  Corvane::ProgressTracker::UI::QuestView* view = questView.Get();
  if (view == nullptr) {
    engine::Log::Error("Place this button inside quest view!");
    return;
  }
  engine::ObjectRef<CompleteQuestForAdButton> self(this);
  questSetup = view->OnQuestSetup().SubscribeScoped([self](const Corvane::SharedData::QuestData& data) {
    if (self.Get() != nullptr) self->QuestViewOnOnQuestSetup(data);
  });
  // The row may have been set up before this subscription existed, so its current value is applied
  // once by hand. Element 1 of the tuple is the quest data.
  QuestViewOnOnQuestSetup(std::get<1>(view->Value()));
  if (engine::Button* button = watchAdButton.Get()) {
    button->OnClick().AddListener(this, [self] {
      if (self.Get() != nullptr) self->OnWatchAdClick();
    });
  }
}

void CompleteQuestForAdButton::QuestViewOnOnQuestSetup(const Corvane::SharedData::QuestData& data) {
  // A row without a quest id leaves the button as it is.
  if (data.id.empty() || watchAdButton.Get() == nullptr) return;
  Corvane::Core::IProgressTracker* tracker = Tracker();
  watchAdButton->GetGameObject()->SetActive(tracker != nullptr && tracker->GetQuestStatus(data.id) ==
                                                                      Corvane::SharedData::ProgressItemStatus::Active);
}

void CompleteQuestForAdButton::OnWatchAdClick() {
  if (isWatchingAd || questView.Get() == nullptr) return;
  // Set before the advert starts, so a second click is ignored. Both outcomes below clear it;
  // without the rejection branch a failed advert would leave the button dead.
  isWatchingAd = true;
  engine::ObjectRef<CompleteQuestForAdButton> self(this);
  auto watched = Zentavo::ShowRewardedAd(placement, true);
  watched->Done([self](const bool& earned) {
    CompleteQuestForAdButton* button = self.Get();
    if (button == nullptr) return;
    button->isWatchingAd = false;
    Corvane::ProgressTracker::UI::QuestView* view = button->questView.Get();
    Corvane::Core::IProgressTracker* tracker = Tracker();
    if (!earned || view == nullptr || tracker == nullptr) return;
    const std::string id = std::get<1>(view->Value()).id;
    engine::ObjectRef<Corvane::ProgressTracker::UI::QuestView> row(view);
    tracker->IncrementQuest(id, 1)->Done([row, id] {
      Corvane::ProgressTracker::UI::QuestView* quest = row.Get();
      Corvane::Core::IProgressTracker* current = Tracker();
      if (quest == nullptr || current == nullptr) return;
      const auto& [config, data, claim] = quest->Value();
      // Config and claim are kept and only the data is replaced. If the tracker no longer finds
      // the quest, the row keeps the data it had.
      quest->SetUp({config, current->FindQuestData(id).value_or(data), claim});
    });
  });
  watched->Catch([self](const Corvane::Core::Error&) {
    if (self.Get() != nullptr) self->isWatchingAd = false;
  });
}

void CompleteQuestForAdButton::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("watchAdButton", watchAdButton);
}
}  // namespace ZentavoSDK
