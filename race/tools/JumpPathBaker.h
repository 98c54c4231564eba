#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/math/Vector3.h"

class PhysicsSimulation;

/// Computes the jump paths of every trampoline, slide, pole, swing and rope of a built level with the simulator and
/// writes them into the level's template text: each piece's component entry gets its "paths" / "jumpPath" field, and
/// nothing else in the text changes. A kind of piece whose class does not describe that field, or whose entry comes
/// from a nested template, is skipped with a warning.
class JumpPathBaker {
 public:
  /// One computed field: where it goes in the text and its value.
  struct Result {
    /// Object names from the level's root (empty for the root).
    std::vector<std::string> objectPath;
    std::string componentType;
    /// Which component of that type on the object (0 for the first).
    int componentIndex = 0;
    std::string field;
    engine::Json value;
  };

  explicit JumpPathBaker(PhysicsSimulation& simulator) : simulator_(simulator) {}

  /// Runs the simulator for every piece below `levelRoot`, in creation order.
  std::vector<Result> Bake(engine::GameObject& levelRoot);
  /// Writes `results` into `levelText` (the template the level was built from); returns how many were written.
  static int Apply(engine::Json& levelText, const std::vector<Result>& results);

  /// The three launch points of a trampoline: the top centre of its box and the two ends of the top edge along x.
  static std::vector<engine::Vector3> TrampolineStarts(engine::GameObject& trampoline);
  /// A pole's jump start: its world position raised by `jumpRange` of its box height.
  static engine::Vector3 PoleJumpPosition(engine::GameObject& pole);

  static engine::Json PathJson(const std::vector<engine::Vector3>& points);

 private:
  PhysicsSimulation& simulator_;
};
