/*
 * Draws season progress as two layers of parts, empty ones and filled ones, that share one
 * computed width and gap. Start measures the background and subscribes to the loading and season
 * events. Loading and a completed season rebuild both layers from SeasonManager, while a completed
 * stage adds a single filled part that a coroutine handler grows. The stage count must be set
 * before parts are made, because each part takes its width at creation. `fillAnimRunning_` links
 * the clearing code to a running fill: resetting it stops the fill.
 */
#include "screens/season/ProgressBarScript.h"

#include <cmath>

#include "engine/anim/AnimationJson.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "race/flow/GameManager.h"
#include "race/scheduling/BasicCoroutineHandler.h"
#include "race/seasons/SeasonManager.h"

namespace GameUI {

namespace {
const engine::Color filledColour(253.0f / 255.0f, 152.0f / 255.0f, 39.0f / 255.0f, 1.0f);
const engine::Color emptyColour(161.0f / 255.0f, 191.0f / 255.0f, 208.0f / 255.0f, 1.0f);
}  // namespace

void ProgressBarScript::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("emptyBarParent", emptyBarParent);
  visitor.Field("filledBarParent", filledBarParent);
  visitor.Field("progressBarBg", progressBarBg);
  visitor.Field("progressBarPartSprite", progressBarPartSprite);
  visitor.Field("currentLevelText", currentLevelText);
  visitor.Field("nextLevelText", nextLevelText);
  visitor.Field("barFillSpeed", barFillSpeed);
  visitor.Field("fillBarAnimationCurve", fillBarAnimationCurve);
}

// A container that is unbound or has no layout group leaves its reference empty, and
// `SetStageCountInSeason` then skips it.
void ProgressBarScript::Awake() {
  if (engine::RectTransform* filled = filledBarParent.Get()) {
    _filledProgressBarLayout = filled->GetGameObject()->GetComponent<engine::HorizontalLayoutGroup>();
  }
  if (engine::RectTransform* empty = emptyBarParent.Get()) {
    _emptyProgressBarLayout = empty->GetGameObject()->GetComponent<engine::HorizontalLayoutGroup>();
  }
}

void ProgressBarScript::Start() {
  // Measured before the subscriptions are made, because the handlers lay parts out from this
  // width. It is read once, so a later resize of the background is not followed.
  if (engine::Image* background = progressBarBg.Get(); background && background->GetRectTransform()) {
    _totalBarWidth = background->GetRectTransform()->Size().x;
  }
  engine::ObjectRef<ProgressBarScript> self = this;
  // Turns a member function that takes an int into an event callback. It holds an object reference
  // rather than `this`, so an event that arrives after the bar is gone does nothing.
  auto on = [self](void (ProgressBarScript::*handler)(int)) {
    return [self, handler](int value) {
      if (ProgressBarScript* bar = self.Get()) (bar->*handler)(value);
    };
  };
  SeasonManager& seasons = SeasonManager::Instance();
  subscriptions_.push_back(GameManager::LoadingFinishedEvent.SubscribeScoped([self] {
    if (ProgressBarScript* bar = self.Get()) bar->OnGameLoaded();
  }));
  subscriptions_.push_back(seasons.OnSeasonCompleted.SubscribeScoped(on(&ProgressBarScript::OnSeasonCompleted)));
  subscriptions_.push_back(seasons.OnSeasonFailed.SubscribeScoped(on(&ProgressBarScript::OnSeasonFailed)));
  subscriptions_.push_back(seasons.OnStageCompleted.SubscribeScoped(on(&ProgressBarScript::OnStageCompleted)));
}

void ProgressBarScript::OnDestroy() { subscriptions_.clear(); }

// The order matters: the stage count fixes the part width, and the filled parts are then made with
// it. The second call also rebuilds the parts when the stage count is unchanged and the first one
// returns early.
void ProgressBarScript::OnGameLoaded() {
  SetStageCountInSeason(SeasonManager::Instance().StageCountInCurrentSeason());
  SetCompletedLevelCount(SeasonManager::CurrentStage());
  UpdateSeasonTexts();
}

// The argument is not needed, since the rebuild reads the current season and stage from
// SeasonManager.
void ProgressBarScript::OnSeasonCompleted(int /*season*/) { OnGameLoaded(); }

void ProgressBarScript::OnStageCompleted(int /*stage*/) { IncreaseCompletedStageCount(); }

void ProgressBarScript::OnSeasonFailed(int /*season*/) { ClearAllBars(); }

void ProgressBarScript::SetStageCountInSeason(int value) {
  // An unchanged count keeps the present layout and parts, and any running fill with them.
  if (value == _stageCountInSeason) return;
  _stageCountInSeason = value;
  const float n = static_cast<float>(value);
  // `w` is the share of the width for one stage, and a count of 0 gives 0 instead of dividing by
  // it. With a total width of 400 and 5 stages, `w` is 80, a part is 0.875 * 80 = 70 wide, the gap
  // is 12 and the left padding is (412 - 410) / 2 = 1.
  const float w = value > 0 ? _totalBarWidth / n : 0.0f;
  _barWidth = (0.75f + 0.025f * n) * w;
  _gapBetweenBars = 0.15f * w;
  // Centres n parts and n − 1 gaps: the padding holds what is left, halved.
  const int left = static_cast<int>((_gapBetweenBars + _totalBarWidth - n * (_barWidth + _gapBetweenBars)) * 0.5f);
  for (const auto& layout : {_filledProgressBarLayout, _emptyProgressBarLayout}) {
    if (engine::HorizontalLayoutGroup* group = layout.Get()) {
      group->SetPadding({left, 0, 0, 0});
      group->SetSpacing(_gapBetweenBars);
    }
  }
  // Counted before the clearing, which empties `_activeBars`. The same number of parts is then
  // made again at the new width.
  const int filled = static_cast<int>(_activeBars.size());
  ClearAllBars();
  MakeFilledParts(filled);
}

void ProgressBarScript::SetCompletedLevelCount(int value) {
  _completedLevelCount = value;
  fillAnimRunning_ = false;
  ClearAllBars();
  MakeFilledParts(value);
}

// Adds to the parts already there, so callers clear the bar first. A count of zero or less adds
// nothing.
void ProgressBarScript::MakeFilledParts(int count) {
  for (int i = 0; i < count; ++i) CreateNewBarPart(true)->SetFillAmount(1.0f);
}

void ProgressBarScript::UpdateSeasonTexts() {
  const int season = SeasonManager::CurrentSeason();
  if (engine::Text* text = currentLevelText.Get()) text->SetText(std::to_string(season));
  if (engine::Text* text = nextLevelText.Get()) text->SetText(std::to_string(season + 1));
}

void ProgressBarScript::ClearAllBars() {
  fillAnimRunning_ = false;
  for (const auto& parent : {filledBarParent, emptyBarParent}) {
    engine::RectTransform* container = parent.Get();
    if (!container) continue;
    for (int i = 0; i < container->ChildCount(); ++i) engine::Object::Destroy(container->GetChild(i)->GetGameObject());
  }
  for (int i = 0; i < _stageCountInSeason; ++i) CreateNewBarPart(false)->SetFillAmount(1.0f);
  _activeBars.clear();
  _activeEmptyBars.clear();
  UpdateSeasonTexts();
}

// The part is recorded in the list of its layer, and the caller sets its fill amount.
engine::Image* ProgressBarScript::CreateNewBarPart(bool filledBar) {
  engine::RectTransform* container = (filledBar ? filledBarParent : emptyBarParent).Get();
  engine::GameObject* part = engine::GameObject::Create<engine::RectTransform>(
      "ProgressBarPart" + std::to_string(_activeBars.size()), container);
  auto* rect = static_cast<engine::RectTransform*>(part->GetTransform());
  rect->SetPivot({1.0f, 0.5f});
  (filledBar ? _activeBars : _activeEmptyBars).push_back(rect);
  auto* image = part->AddComponent<engine::Image>();
  image->SetSprite(progressBarPartSprite);
  // The native size supplies the height from the sprite, so it must come after the sprite is set
  // and before the width is replaced by `_barWidth`.
  image->SetNativeSize();
  rect->SetSizeDelta({_barWidth, rect->SizeDelta().y});
  image->SetColor(filledBar ? filledColour : emptyColour);
  // The fill amount has an effect only on an image of the Filled type.
  image->SetType(engine::Image::Type::Filled);
  image->SetFillMethod(engine::Image::FillMethod::Horizontal);
  image->SetFillOrigin(engine::Image::FillOrigin::Start);
  return image;
}

void ProgressBarScript::IncreaseCompletedStageCount() {
  // Held as a reference because the part may be destroyed while the fill is still running; the
  // update then finds null and returns.
  engine::ObjectRef<engine::Image> part = CreateNewBarPart(true);
  part->SetFillAmount(0.0f);
  BasicCoroutineHandler* scheduler = BasicCoroutineHandler::Instance();
  if (!scheduler) {
    // Nothing runs timed work in this scene: the part is filled at once, so nobody waits on a fill that never ends.
    part->SetFillAmount(1.0f);
    return;
  }
  fillAnimRunning_ = true;
  engine::ObjectRef<ProgressBarScript> self = this;
  // Copied, so a change to `barFillSpeed` during a fill does not alter that fill. It must not be
  // zero, as the duration divides by it. At speed 2 the fill lasts 0.5 seconds, and at t = 0.25
  // the curve is read at 0.5.
  const float speed = barFillSpeed;
  scheduler->UpdateForSeconds(
      1.0f / speed,
      [self, part, speed](float t) {
        ProgressBarScript* bar = self.Get();
        engine::Image* image = part.Get();
        // A clearing meanwhile stops the fill: it no longer writes.
        if (!bar || !image || !bar->fillAnimRunning_) return;
        image->SetFillAmount(bar->fillBarAnimationCurve.Evaluate(speed * t));
      },
      [self] {
        if (ProgressBarScript* bar = self.Get()) bar->fillAnimRunning_ = false;
      });
}

}  // namespace GameUI
