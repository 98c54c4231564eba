/*
 * Grows the final-lap title from zero scale, letter by letter in English or as a single object in
 * another language, and hides it again after a while. `StartAnimation` resets the scales, starts
 * the `Play` coroutine and schedules a reset after `ShowingSeconds`. `playing_` holds the running
 * coroutine so that a restart or reset can stop it.
 */
#include "screens/hud/FinalLapTextAnim.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "race/scheduling/BasicCoroutineHandler.h"
#include "screens/panels/PanelTexts.h"

namespace GameUI {

namespace {
// These delays are on the animation's own clock, which `Play` advances by frame time multiplied by
// its speed; they are real seconds only at speed 1.
constexpr float firstLetterDelay = 0.2f;
constexpr float letterStep = 0.5f;
constexpr float foreignDelay = 0.5f;
}  // namespace

void FinalLapTextAnim::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("letters", letters);
  visitor.Field("finalLapTextForeign", finalLapTextForeign);
  visitor.Field("animationSpeed", animationSpeed);
  visitor.Field("waitForSecondsToRemoveText", waitForSecondsToRemoveText);
}

void FinalLapTextAnim::Start() {
  // `Parts`, `ShowingSeconds` and `Play` all rely on this value, so they agree on which title is
  // shown.
  _isCurrentLangEnglish = PanelLanguageIsEnglish();
  ResetAnimation();
}

std::vector<FinalLapTextAnim::Part> FinalLapTextAnim::Parts() const {
  std::vector<Part> parts;
  if (_isCurrentLangEnglish) {
    for (size_t i = 0; i < letters.size(); ++i) {
      // The letters overlap: they start at 0.2, 0.7, 1.2 and so on, while each takes 1 unit to
      // grow.
      parts.push_back({letters[i], firstLetterDelay + letterStep * static_cast<float>(i)});
    }
  } else {
    parts.push_back({finalLapTextForeign, foreignDelay});
  }
  return parts;
}

float FinalLapTextAnim::ShowingSeconds() const {
  const float lastDelay =
      _isCurrentLangEnglish ? firstLetterDelay + letterStep * static_cast<float>(letters.size()) : foreignDelay;
  // Four letters at speed 2 with a wait of 3 give (0.2 + 0.5 * 4) / 2 + 3 = 4.1 seconds. The last
  // letter is full only at 2.7 on the clock, so the wait also covers the end of its growth.
  // `animationSpeed` must not be zero.
  return lastDelay / animationSpeed + waitForSecondsToRemoveText;
}

void FinalLapTextAnim::StartAnimation() {
  if (playing_) StopCoroutine(playing_);
  ResetAnimation();
  playing_ = StartCoroutine(Play());
  if (BasicCoroutineHandler* scheduler = BasicCoroutineHandler::Instance()) {
    engine::ObjectRef<FinalLapTextAnim> self = this;
    scheduler->WaitForSeconds(ShowingSeconds(), [self] {
      if (FinalLapTextAnim* title = self.Get()) title->ResetAnimation();
    });
  }
}

void FinalLapTextAnim::ResetAnimation() {
  if (playing_) StopCoroutine(playing_);
  playing_ = {};
  // Both titles start from nothing, so the one of the other language never shows.
  std::vector<engine::ObjectRef<engine::GameObject>> titles = letters;
  titles.push_back(finalLapTextForeign);
  for (const auto& title : titles) {
    if (engine::GameObject* object = title.Get()) object->GetTransform()->SetLocalScale(engine::Vector3::zero);
  }
}

engine::Routine FinalLapTextAnim::Play() {
  // English grows at full speed, the longer translated titles at half.
  const float speed = _isCurrentLangEnglish ? animationSpeed : animationSpeed * 0.5f;
  const std::vector<Part> parts = Parts();
  float time = 0.0f;
  bool growing = true;
  while (growing) {
    // Waiting a frame first means `Play` cannot end and clear `playing_` before `StartAnimation`
    // has stored the coroutine there.
    co_await engine::NextFrame{};
    time += engine::Time::DeltaTime() * speed;
    growing = false;
    for (const Part& part : parts) {
      // A part with delay 0.7 stays at zero until the clock reads 0.7, is half size at 1.2 and
      // full from 1.7 on.
      const float progress = engine::Mathf::Clamp01(time - part.delay);
      if (engine::GameObject* object = part.part.Get()) {
        object->GetTransform()->SetLocalScale(engine::Vector3::one * progress);
      }
      // One unfinished part keeps the loop going. An unset object still counts by its timing, and
      // an empty list ends after one frame.
      growing = growing || progress < 1.0f;
    }
  }
  playing_ = {};
}

}  // namespace GameUI
