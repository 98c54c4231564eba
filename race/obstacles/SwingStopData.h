#pragma once

/// When a swing's arm next reaches the angle at which a riding racer is released.
struct SwingStopData {
  SwingStopData() = default;
  SwingStopData(float angle, float time, float turnTime) : stopAngle(angle), stopTime(time), fullTurnTime(turnTime) {}

  /// Release angle, degrees.
  float stopAngle = 0.0f;
  /// Seconds until the arm next reaches `stopAngle`; negative when the prediction could not be made.
  float stopTime = 0.0f;
  /// The arm's full back-and-forth period, seconds.
  float fullTurnTime = 0.0f;
};
