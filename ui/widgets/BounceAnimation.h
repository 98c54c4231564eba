#pragma once

#include "core/interfaces/ISoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace Corvane::Windows {
/// The pressed-button shrink and bounce: `Click` shrinks the object to `scaleDownPercent` of its start scale,
/// `Release` grows it back. Both routines run on the framework's routine module on unscaled time, so they go on while
/// the button's own object is hidden; a release during a press runs both, and the bounce, ending last, restores the
/// start scale exactly.
class BounceAnimation : public engine::Behaviour {
  ENGINE_TYPE(BounceAnimation)

 public:
  /// Records the object's local scale as the one every bounce returns to.
  void Awake() override;
  /// Starts the shrink, plays the click sound when there is one and a sound module, and marks the button pressed.
  void Click();
  /// Starts the bounce back when the button is pressed; a release without a press does nothing.
  void Release();

  engine::Vector3 StartScale() const { return startScale; }
  bool Clicked() const { return clicked; }
  void SetAnimationDuration(float seconds) { animationDuration = seconds; }
  void SetClickSound(std::shared_ptr<engine::AudioClip> clip) { clickSound = std::move(clip); }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  engine::Routine Press(engine::ObjectRef<engine::Transform> target);
  engine::Routine Bounce(engine::ObjectRef<engine::Transform> target);
  void Begin(engine::Routine routine);

  float animationDuration = 0.15f;
  float scaleDownPercent = 0.9f;
  std::shared_ptr<engine::AudioClip> clickSound;
  engine::RoutineHandle currentAnimation;
  bool clicked = false;
  engine::Vector3 startScale = engine::Vector3::one;
  Core::ISoundManager* soundManager = nullptr;
};
}  // namespace Corvane::Windows
