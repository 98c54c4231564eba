/*
 * Turns the object each frame by `speed` times the frame time: at 360 and 0.02 s that is 7.2
 * degrees.
 */
#include "ui/animation/Rotator.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Corvane::Windows {
void Rotator::Update() { GetTransform()->Rotate({0.0f, 0.0f, speed * engine::Time::UnscaledDeltaTime()}); }

void Rotator::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("speed", speed);
}
}  // namespace Corvane::Windows
