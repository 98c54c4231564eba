#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "race/racer/IStopControl.h"

class Swing;

/// The racer's side of swings. The ride's operations are virtual: each obstacle supplies its own ride, and the racer's
/// jump and contact dispatch reach it only through these.
class SwingControl : public engine::Behaviour, public IStopControl {
  ENGINE_TYPE(SwingControl)

  void StopControl() override {}
  /// Takes the racer onto the swing.
  virtual void StartSwing(Swing* /*swing*/) {}
  /// Lets go of the seat; the tap dispatch then jumps with `exitForce`.
  virtual void ExitSwing() {}
  engine::Vector3 GetExitForce() const { return exitForce; }

  /// The impulse of the jump off the seat.
  engine::Vector3 exitForce = engine::Vector3::zero;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("exitForce", exitForce);
  }
};
