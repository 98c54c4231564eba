#pragma once

#include "engine/core/Behaviour.h"

namespace Corvane::Windows {
/// A constant spin about the object's forward axis, on unscaled time: it turns on while the game is paused.
class Rotator : public engine::Behaviour {
  ENGINE_TYPE(Rotator)

 public:
  void Update() override;

  void SetSpeed(float degreesPerSecond) { speed = degreesPerSecond; }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  float speed = 360.0f;  // degrees per second
};
}  // namespace Corvane::Windows
