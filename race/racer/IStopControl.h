#pragma once

/// An obstacle control that runs routines on its racer; the racer's reset ends it at once.
class IStopControl {
 public:
  virtual ~IStopControl() = default;

  /// Stops whatever the control is doing to the racer and releases it.
  virtual void StopControl() = 0;
};
