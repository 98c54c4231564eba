#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"

/// What a computer racer's hint volume (a trigger on the AI-trigger layer) asks of the racers that enter it. Every
/// flag is level data, false unless set.
class TriggerInfo : public engine::Behaviour {
  ENGINE_TYPE(TriggerInfo)

  /// The tap is taken only with a probability that falls with hardness.
  bool isOptional = false;
  /// The tap waits for the normal-jump delay.
  bool isDelayedJump = false;
  /// The tap waits for the minimum normal-jump delay.
  bool isMinDelayed = false;
  /// The racer taps repeatedly while inside.
  bool isClimbingUp = false;
  /// Climbing taps come without delay.
  bool isPerfectClimbingUp = false;
  /// The tap is taken with a probability that rises with hardness.
  bool isBestWay = false;
  /// The tap may be a double tap.
  bool isDoubleJump = false;
  /// A tap here is a wrong move: only some racers make it, and only on their first lap.
  bool isTrap = false;
  /// The first tap of a double tap comes within 0.05 s.
  bool suddenFirstJumpWhenDoubleJump = false;
  /// A swing volume: the racer taps after the swing delay, at most once per 10 s per volume.
  bool isSwing = false;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("isOptional", isOptional);
    visitor.Field("isDelayedJump", isDelayedJump);
    visitor.Field("isMinDelayed", isMinDelayed);
    visitor.Field("isClimbingUp", isClimbingUp);
    visitor.Field("isPerfectClimbingUp", isPerfectClimbingUp);
    visitor.Field("isBestWay", isBestWay);
    visitor.Field("isDoubleJump", isDoubleJump);
    visitor.Field("isTrap", isTrap);
    visitor.Field("suddenFirstJumpWhenDoubleJump", suddenFirstJumpWhenDoubleJump);
    visitor.Field("isSwing", isSwing);
  }
};
