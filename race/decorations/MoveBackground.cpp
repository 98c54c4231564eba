/*
 * Advances the object along X each frame and wraps it at the destination, leaving Y and Z
 * unchanged.
 */
#include "race/decorations/MoveBackground.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

void MoveBackground::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("speed", speed);
  visitor.Field("PontoDeDestino", PontoDeDestino);
  visitor.Field("PontoOriginal", PontoOriginal);
}

void MoveBackground::Update() {
  engine::Transform* transform = GetTransform();
  const engine::Vector3 position = transform->Position();
  x = position.x + speed * engine::Time::DeltaTime();
  transform->SetPosition(engine::Vector3(x, position.y, position.z));
  // The overshoot is dropped at the wrap: with a destination of -10 and an origin of 10, an X of
  // -10.3 becomes exactly 10, not 9.7.
  if (x <= PontoDeDestino) {
    x = PontoOriginal;
    transform->SetPosition(engine::Vector3(x, position.y, position.z));
  }
}
