#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace GameUI {

/// The final-lap title the race HUD plays when the player enters the last lap: the English title letter by letter,
/// or the translated title as a whole, each part scaled up from nothing in its turn along a linear curve, then removed
/// again after a pause. Times below are in animation time: seconds times `animationSpeed`.
class FinalLapTextAnim : public engine::Behaviour {
  ENGINE_TYPE(FinalLapTextAnim)

  /// The letters of the English title, in reading order.
  std::vector<engine::ObjectRef<engine::GameObject>> letters;
  /// The title used with every other language.
  engine::ObjectRef<engine::GameObject> finalLapTextForeign;
  /// How fast the letters grow (with English; half as fast otherwise).
  float animationSpeed = 5.0f;
  /// Seconds the whole title stays before it is removed.
  float waitForSecondsToRemoveText = 2.0f;

  void Describe(engine::FieldVisitor& visitor) override;
  void Start() override;

  /// Plays the title and schedules its removal.
  void StartAnimation();
  /// Back to the start: every part scaled to nothing.
  void ResetAnimation();

  /// Seconds from `StartAnimation` to `ResetAnimation`: the last part's delay over the speed, plus the pause.
  float ShowingSeconds() const;

 private:
  /// The parts that grow, each with its start delay in seconds at speed 1.
  struct Part {
    engine::ObjectRef<engine::GameObject> part;
    float delay = 0.0f;
  };
  std::vector<Part> Parts() const;
  engine::Routine Play();

  bool _isCurrentLangEnglish = true;
  engine::RoutineHandle playing_;
};

}  // namespace GameUI
