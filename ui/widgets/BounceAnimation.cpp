/*
 * Animates the scale of a pressed object with two routines, one per direction. Awake must record
 * the start scale before a press, since both routines compute their end points from it and not
 * from the current scale. Click sets `clicked` and Release clears it, which pairs each bounce with
 * a press.
 */
#include "ui/widgets/BounceAnimation.h"

#include "core/app/App.h"
#include "core/interfaces/ICoroutineManager.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Corvane::Windows {
void BounceAnimation::Awake() { startScale = GetTransform()->LocalScale(); }

void BounceAnimation::Click() {
  Begin(Press(GetTransform()));
  if (clickSound != nullptr) {
    // The sound is optional: without an app or a sound module the press still animates.
    if (Core::IApp* app = Core::App<>::Core()) {
      if (Core::ISoundManager* sound = app->GetCachedModule(soundManager)) {
        sound->PlayOnce(clickSound, Core::SoundType::SFX, 1.0f);
      }
    }
  }
  clicked = true;
}

void BounceAnimation::Release() {
  // A pointer release followed by an exit calls this twice; the cleared flag keeps the second call
  // from bouncing again.
  if (!clicked) return;
  Begin(Bounce(GetTransform()));
  clicked = false;
}

void BounceAnimation::Begin(engine::Routine routine) {
  Core::IApp* app = Core::App<>::Core();
  Core::ICoroutineManager* coroutines = app != nullptr ? app->Coroutine() : nullptr;
  // Without the framework (a scene of its own) the routine runs on this component instead.
  if (coroutines != nullptr) {
    coroutines->Begin(std::move(routine), currentAnimation);
  } else {
    currentAnimation = StartCoroutine(std::move(routine));
  }
}

engine::Routine BounceAnimation::Press(engine::ObjectRef<engine::Transform> target) {
  const engine::Vector3 from = startScale;
  const engine::Vector3 to = startScale * scaleDownPercent;
  const float duration = animationDuration;
  // `t` is the elapsed share of the duration: at 0.15 s, a frame of 0.03 s adds 0.2. The loop
  // writes no scale for t = 1, so the shrink ends just short of its target.
  for (float t = 0.0f; t < 1.0f; t += engine::Time::UnscaledDeltaTime() / duration) {
    if (target.Get() == nullptr) co_return;
    target->SetLocalScale(engine::Vector3::Lerp(from, to, t));
    co_await engine::NextFrame{};
  }
}

engine::Routine BounceAnimation::Bounce(engine::ObjectRef<engine::Transform> target) {
  const engine::Vector3 from = startScale * scaleDownPercent;
  const engine::Vector3 to = startScale;
  const float duration = animationDuration;
  for (float t = 0.0f; t < 1.0f; t += engine::Time::UnscaledDeltaTime() / duration) {
    if (target.Get() == nullptr) co_return;
    target->SetLocalScale(engine::Vector3::Lerp(from, to, t));
    co_await engine::NextFrame{};
  }
  // The loop stops before writing t = 1, so this step is what lands exactly on the start scale.
  if (target.Get() != nullptr) target->SetLocalScale(to);
}

void BounceAnimation::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("animationDuration", animationDuration);
  visitor.Field("scaleDownPercent", scaleDownPercent);
  visitor.Field("clickSound", clickSound);
}
}  // namespace Corvane::Windows
