#pragma once

#include <string>
#include <vector>

#include "race/obstacles/AirBootsControl.h"
#include "race/obstacles/LadderControl.h"
#include "race/obstacles/PoleControl.h"
#include "race/obstacles/RopeControl.h"
#include "race/obstacles/SwingControl.h"
#include "race/obstacles/ZiplineControl.h"

namespace race_tests {

/// What the obstacle controls were asked to do, in order, across all of them.
inline std::vector<std::string>& ControlCalls() {
  // The function is inline, so all test sources share this one list. It lives until the program
  // ends, so a test must clear it before it compares the contents.
  static std::vector<std::string> calls;
  return calls;
}

// The overrides do not call the base class, so a recorded start changes nothing in the real ladder
// control. Methods not overridden keep their base behaviour; this holds for all the recorders
// below.
class RecordingLadderControl : public LadderControl {
  ENGINE_TYPE(RecordingLadderControl)
  void StartLadder(LadderPlatform*) override { ControlCalls().push_back("StartLadder"); }
  void ExitLadder() override { ControlCalls().push_back("ExitLadder"); }
};

class RecordingZiplineControl : public ZiplineControl {
  ENGINE_TYPE(RecordingZiplineControl)
  void StartZipline(Zipline*) override { ControlCalls().push_back("StartZipline"); }
  void JumpOnZipline() override { ControlCalls().push_back("JumpOnZipline"); }
  // The obstacle is added to the text because StopControl, unlike the other recorded names, does
  // not say which control it belongs to.
  void StopControl() override { ControlCalls().push_back("StopControl Zipline"); }
};

class RecordingPoleControl : public PoleControl {
  ENGINE_TYPE(RecordingPoleControl)
  void StartPole(PolePlatform*) override { ControlCalls().push_back("StartPole"); }
  void JumpOnPole() override { ControlCalls().push_back("JumpOnPole"); }
};

class RecordingAirBootsControl : public AirBootsControl {
  ENGINE_TYPE(RecordingAirBootsControl)
  void StartAirBoots(AirBootsPlatform*) override { ControlCalls().push_back("StartAirBoots"); }
  void JumpOnAirBoots() override { ControlCalls().push_back("JumpOnAirBoots"); }
};

class RecordingRopeControl : public RopeControl {
  ENGINE_TYPE(RecordingRopeControl)
  void StartRope(Rope*) override { ControlCalls().push_back("StartRope"); }
  void ExitRope() override { ControlCalls().push_back("ExitRope"); }
};

class RecordingSwingControl : public SwingControl {
  ENGINE_TYPE(RecordingSwingControl)
  void StartSwing(Swing*) override { ControlCalls().push_back("StartSwing"); }
  void ExitSwing() override { ControlCalls().push_back("ExitSwing"); }
};

}  // namespace race_tests
