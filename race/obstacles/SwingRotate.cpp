/*
 * Rocks the arm between its two extremes in an endless coroutine and predicts when it will next
 * reach one of them. Rotate and Simulate take the same SwingSpeed step and use the same test for
 * having passed the target, so a prediction matches the real motion as long as the frame time
 * stays steady. Start has to choose targetAngle before the period is calculated and the motion
 * begins, since both read it.
 */
#include "race/obstacles/SwingRotate.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"
#include "engine/math/Quaternion.h"
#include "race/obstacles/Swing.h"

using engine::Vector3;

// For example, 270 becomes -90, -190 becomes 170, and 180 stays 180.
float SwingRotate::NormalizeAngle(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

Swing* SwingRotate::SwingPart() {
  if (!swingPart) swingPart = GetComponentInChildren<Swing>(true);
  return swingPart.Get();
}

Vector3 SwingRotate::Euler() const { return GetTransform()->EulerAngles(); }

// Also sets x and y to 0, so the arm keeps no tilt about the other axes.
void SwingRotate::SetZ(float degrees) { GetTransform()->SetEulerAngles(Vector3(0.0f, 0.0f, degrees)); }

void SwingRotate::Start() {
  swingPart = GetComponentInChildren<Swing>(true);
  targetAngle = startDirection == 1 ? startEular.z : finishEular.z;
  CalculateFulltime();
  StartCoroutine(Rotate());
}

// Both sides share one divisor: with extremes of 60 and -30 the lower end reads -0.5, not -1.
float SwingRotate::GetSwingPosition() const {
  const float divisor = finishEular.z > 0.0f ? finishEular.z : startEular.z;
  return GetZEuler(Euler()) / divisor;
}

float SwingRotate::SwingSpeed(const Vector3& euler) const {
  return speedCurve.Evaluate(GetZEuler(euler) / startEular.z) * speed;
}

engine::Routine SwingRotate::Rotate() {
  while (true) {
    // One half swing: step toward the target until a step began past it.
    bool loopFinished = false;
    do {
      const Vector3 euler = Euler();
      swingSpeed = SwingSpeed(euler);
      // Multiplying by the direction makes one test serve both ways. The angle is the one before
      // this step: with a target of 60, exactly 60 is not yet past, 61.5 is.
      loopFinished = (GetZEuler(euler) - targetAngle) * static_cast<float>(startDirection) > 0.0f;
      SetZ(euler.z + static_cast<float>(startDirection) * swingSpeed * engine::Time::DeltaTime());
      co_await engine::WaitForEndOfFrame{};
      co_await engine::WaitUntil{[this] { return !isPaused; }};
    } while (!loopFinished);

    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitUntil{[this] { return !isPaused; }};
    // Removes the overshoot, so each half swing begins exactly at an extreme, as CalculateFulltime
    // assumes.
    SetZ(targetAngle);
    startDirection = -startDirection;
    targetAngle = targetAngle == finishEular.z ? startEular.z : finishEular.z;
  }
}

// Works on its own copy of the angle, so the real arm does not move.
float SwingRotate::Simulate(Vector3 currentEuler, float target, int currentDirection) {
  const float direction = static_cast<float>(currentDirection);
  if ((GetZEuler(currentEuler) - target) * direction > 0.0f) return 0.0f;
  const float delta = engine::Time::DeltaTime();
  if (!(delta > 0.0f)) {
    engine::Log::Warning("swing '{}': no frame time to predict its arrival at {}", GetGameObject()->Name(), target);
    return -1.0f;
  }
  float elapsed = 0.0f;
  for (int step = 0; step < simulationStepLimit; ++step) {
    swingSpeed = SwingSpeed(currentEuler);
    // Noting the angle before the step counts the overshoot as Rotate does: from 57 to 60 in steps
    // of 1.5 takes four steps, noted at 57, 58.5, 60 and 61.5.
    const float noted = GetZEuler(currentEuler);
    currentEuler.z += direction * swingSpeed * delta;
    elapsed += delta;
    if ((noted - target) * direction > 0.0f) return elapsed;
  }
  engine::Log::Warning("swing '{}' does not reach {} in {} steps", GetGameObject()->Name(), target,
                       simulationStepLimit);
  return -1.0f;
}

void SwingRotate::CalculateFulltime() {
  float first = 0.0f;
  float second = 0.0f;
  // The directions are fixed, so finishEular.z must lie below startEular.z. If either half fails,
  // fullTurnTime is left unchanged.
  if (targetAngle == finishEular.z) {
    first = Simulate(startEular, finishEular.z, -1);
    second = Simulate(finishEular, startEular.z, 1);
  } else {
    first = Simulate(finishEular, startEular.z, 1);
    second = Simulate(startEular, finishEular.z, -1);
  }
  if (first >= 0.0f && second >= 0.0f) fullTurnTime += first + second;
}

SwingStopData SwingRotate::CalculateStopTime() {
  const Swing* seat = SwingPart();
  const bool exitRight = seat && seat->exitDirection.x > 0.0f;
  const float releaseAngle = exitRight ? GetNegativeStopPosition() : GetPozitiveStopPosition();
  const Vector3 current = Euler();
  const int direction = startDirection;
  float stopTime = 0.0f;
  // Exact comparison works because both values are copied from the same two fields.
  if (releaseAngle == targetAngle) {
    stopTime = Simulate(current, releaseAngle, direction);
  } else {
    const float toTarget = Simulate(current, targetAngle, direction);
    // The release lies at the other extreme, so the arm first completes this half swing and then
    // makes a whole one back. From 0 toward 60 at 90 degrees per second, reaching -60 takes about
    // 0.67 + 1.33 = 2 s.
    const float back = Simulate(Vector3(0.0f, 0.0f, targetAngle), releaseAngle, -direction);
    stopTime = toTarget < 0.0f || back < 0.0f ? -1.0f : toTarget + back;
  }
  return SwingStopData(releaseAngle, stopTime, fullTurnTime);
}

Vector3 SwingRotate::GetJumpPosition() {
  const Swing* seat = SwingPart();
  const Vector3 origin = seat ? seat->GetTransform()->Position() : GetTransform()->Position();
  return origin + engine::Quaternion::Euler(0.0f, 0.0f, jumpRange * 180.0f) * Vector3(-0.3f, -0.5f, 0.0f);
}
