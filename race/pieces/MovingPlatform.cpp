/*
 * Shuttles the platform by letting a timer run up to the wait, then stepping towards the end that
 * `atStart` selects until arrival resets the timer.
 */
#include "race/pieces/MovingPlatform.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using engine::Vector3;

void MovingPlatform::Start() {
  GetTransform()->SetLocalPosition(movement.startPosition);
  atStart = true;
  // A timer that starts full lets the first fixed step move the platform.
  if (movement.startMovingImmediately) waitingTimer = movement.waitingTimeBeforeMoving;
}

void MovingPlatform::FixedUpdate() {
  engine::Transform* transform = GetTransform();
  const Vector3 position = transform->LocalPosition();
  if (Vector3::Distance(position, movement.startPosition) <= arriveDistance) {
    // Resets only on arrival; otherwise the timer would be cleared on every step near the start
    // and the platform could never leave.
    if (!atStart) {
      atStart = true;
      waitingTimer = 0.0f;
    }
  } else if (Vector3::Distance(position, movement.endPosition) <= arriveDistance && atStart) {
    atStart = false;
    waitingTimer = 0.0f;
  }

  waitingTimer += stepTime;
  if (waitingTimer >= movement.waitingTimeBeforeMoving) {
    const Vector3 target = atStart ? movement.endPosition : movement.startPosition;
    transform->SetLocalPosition(
        Vector3::MoveTowards(position, target, movement.movementSpeed * engine::Time::FixedDeltaTime()));
    if (rotation.onlyRotateWhenMoving) transform->Rotate(rotation.rotationDirection);
  }
  if (!rotation.onlyRotateWhenMoving) transform->Rotate(rotation.rotationDirection);
}
