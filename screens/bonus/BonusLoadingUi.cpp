/*
 * Runs the bonus loading screen: a timed coroutine fills the bar and reports at the end, while two
 * animation scripts created in code bring in the title and the second line. Awake records the
 * bar's full size, which the fill scales from. StartLoading may be called repeatedly: it stops the
 * running fill, replaces the old scripts and sends both lines back below the view. The title and
 * line animations run independently of the fill, which does not wait for them.
 */
#include "screens/bonus/BonusLoadingUi.h"

#include <utility>

#include "engine/anim/AnimationJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "screens/panels/PanelTexts.h"
#include "screens/panels/UiManagerNew.h"

namespace GameUI {

namespace {

// Letter i starts after firstLetterDelay + i * letterStep: 0.2 for the first, 0.7 for the second,
// 1.2 for the third.
constexpr float firstLetterDelay = 0.2f;
constexpr float letterStep = 0.5f;

// Builds a record that grows the target from zero to full local scale. It does not touch the
// target, so callers set the scale to zero themselves to hide it during the delay.
ToolScripts::AnimationData ScaleFromNothing(engine::Transform* target, float delay) {
  ToolScripts::AnimationData grow;
  grow.transform = target;
  grow.animationType = ToolScripts::AnimationType::Scale;
  grow.startValue = engine::Vector3::zero;
  grow.destValue = engine::Vector3::one;
  grow.localSpace = true;
  grow.delayOnStart = delay;
  return grow;
}

}  // namespace

void BonusLoadingUi::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("loadingBar", loadingBar);
  visitor.Field("loadingTime", loadingTime);
  visitor.Field("bonusLetters", bonusLetters);
  visitor.Field("bonusAnimCurve", bonusAnimCurve);
  visitor.Field("levelText", levelText);
  visitor.Field("animationSpeed", animationSpeed);
  visitor.Field("bonusTextForeign", bonusTextForeign);
  visitor.Field("levelTextForeign", levelTextForeign);
  visitor.Field("loadSign", loadSign);
}

// The size has to be read before StartLoading first sets the width to zero; read later, the full
// width would be zero and the bar would never grow.
void BonusLoadingUi::Awake() {
  if (engine::RectTransform* bar = loadingBar.Get()) {
    fullWidth = bar->SizeDelta().x;
    height = bar->SizeDelta().y;
  }
}

void BonusLoadingUi::SetActive(bool active) { GetGameObject()->SetActive(active); }

void BonusLoadingUi::StartLoading(std::function<void()> callback) {
  GetGameObject()->SetActive(true);
  SetBarWidth(0.0f);
  if (LoadSign* sign = loadSign.Get()) sign->Play();
  // Two fills at once would both write the bar's width and both report, so the old one is stopped
  // first.
  if (filling_) StopCoroutine(filling_);
  filling_ = StartCoroutine(Fill(std::move(callback)));

  _isCurrentLanguageEnglish = PanelLanguageIsEnglish();
  const bool english = _isCurrentLanguageEnglish;
  if (engine::RectTransform* foreign = bonusTextForeign.Get()) foreign->GetGameObject()->SetActive(!english);
  if (engine::RectTransform* foreign = levelTextForeign.Get()) foreign->GetGameObject()->SetActive(!english);
  if (engine::RectTransform* line = levelText.Get()) line->GetGameObject()->SetActive(english);
  AnimateTitle(english);
}

// Counts down loadingTime and, separately, counts up the bar's own second. With a loadingTime of 2
// the bar is half full at 0.5 s, full at 1 s, and the callback runs at about 2 s. With zero or
// less the loop is skipped and the bar stays empty.
engine::Routine BonusLoadingUi::Fill(std::function<void()> callback) {
  float remaining = loadingTime;
  float elapsed = 0.0f;
  while (remaining > 0.0f) {
    co_await engine::NextFrame{};
    const float step = engine::Time::DeltaTime();
    remaining -= step;
    elapsed += step;
    // The bar is full after one second, however long the loading lasts.
    SetBarWidth(fullWidth * engine::Mathf::Clamp01(elapsed));
  }
  // Cleared before the callback, which may call StartLoading again; a stale handle would make that
  // call stop the very routine it is running in.
  filling_ = {};
  if (LoadSign* sign = loadSign.Get()) sign->Stop();
  if (callback) callback();
}

void BonusLoadingUi::SetBarWidth(float width) {
  if (engine::RectTransform* bar = loadingBar.Get()) bar->SetSizeDelta({width, height});
}

void BonusLoadingUi::AnimateTitle(bool english) {
  // Each start restarts the title: the last start's animations go, so they never pile up on the screen.
  for (auto* previous : {titleAnimation_.Get(), lineAnimation_.Get()}) {
    if (previous) {
      // Stopped as well as destroyed, so the script cannot step again even if the component
      // outlives this call.
      previous->StopAnimation();
      engine::Object::Destroy(previous);
    }
  }

  auto* title = GetGameObject()->AddComponent<ToolScripts::AnimationScript>();
  title->animationCurve = bonusAnimCurve;
  title->loopType = ToolScripts::LoopType::Once;
  title->animatePhysics = false;
  // The translated title is a single piece and grows at half speed: with animationSpeed at 2, a
  // letter takes half a second and the whole title one second.
  title->speedFactor = english ? animationSpeed : animationSpeed * 0.5f;
  if (english) {
    for (size_t i = 0; i < bonusLetters.size(); ++i) {
      engine::Transform* letter = bonusLetters[i].Get();
      // A missing letter is skipped but keeps its place in the count, so the letters after it
      // start no earlier.
      if (!letter) continue;
      letter->SetLocalScale(engine::Vector3::zero);
      title->animations.push_back(ScaleFromNothing(letter, firstLetterDelay + letterStep * static_cast<float>(i)));
    }
  } else if (engine::RectTransform* foreign = bonusTextForeign.Get()) {
    foreign->SetLocalScale(engine::Vector3::zero);
    title->animations.push_back(ScaleFromNothing(foreign, firstLetterDelay));
  }
  titleAnimation_ = title;

  // The second line comes up from below the view to where it rests.
  engine::RectTransform* englishLine = levelText.Get();
  engine::RectTransform* foreignLine = levelTextForeign.Get();
  // The rest positions are taken once, before the lines are first moved. On a later start a line
  // may still be below the view or on its way up, and that would be taken for its place.
  if (!restTaken_) {
    if (englishLine) levelRest_ = englishLine->Position();
    if (foreignLine) foreignRest_ = foreignLine->Position();
    restTaken_ = true;
  }
  // A tenth of the half height is added to clear the edge: with a half height of 5 the lines start
  // 5.5 units below the screen's own position.
  const engine::Vector3 below =
      GetGameObject()->GetTransform()->Position() - engine::Vector3::up * (1.1f * HalfViewHeight());
  if (englishLine) englishLine->SetPosition(below);
  if (foreignLine) foreignLine->SetPosition(below);

  auto* line = GetGameObject()->AddComponent<ToolScripts::AnimationScript>();
  line->animationCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  line->loopType = ToolScripts::LoopType::Once;
  line->animatePhysics = false;
  line->speedFactor = english ? 1.5f * animationSpeed : animationSpeed;
  // Only the line of the current language gets a record. If it is not set, the script is still
  // added but has nothing to move.
  if (engine::RectTransform* moving = english ? englishLine : foreignLine) {
    ToolScripts::AnimationData rise;
    rise.transform = moving;
    rise.animationType = ToolScripts::AnimationType::Move;
    rise.startValue = below;
    rise.destValue = english ? levelRest_ : foreignRest_;
    // Both ends are world positions, taken with Position, so the record must not treat them as
    // local.
    rise.localSpace = false;
    rise.delayOnStart = english ? 4.0f : 1.5f;
    line->animations.push_back(rise);
  }
  lineAnimation_ = line;
}

// Falls back from the UI camera to this screen's world rectangle, where a height of 10 gives 5.
// With neither it returns 0, and the lines then start at the screen's own position.
float BonusLoadingUi::HalfViewHeight() const {
  UiManagerNew* screens = UiManagerNew::Instance();
  if (engine::Camera* camera = screens ? screens->uiCamera.Get() : nullptr) return camera->OrthographicSize();
  const auto* own = dynamic_cast<const engine::RectTransform*>(GetGameObject()->GetTransform());
  return own ? own->WorldRect().Size().y * 0.5f : 0.0f;
}

}  // namespace GameUI
