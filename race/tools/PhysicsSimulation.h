#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "race/racer/PlayerState.h"

class CollisionCheck;
class PolePlatform;
class Rope;
class SlidePlatform;
class Swing;
class Trampoline;

/// Precomputes where a racer flies from a trampoline, a slide, a swing, a rope or a pole, and how far a jump or a
/// double jump carries, by running the racer's own physics ahead of time outside the game loop: it switches the
/// engine's automatic physics off, steps the physics world by hand one fixed step at a time, runs the test racer's
/// probe and drive (`CollisionCheck`) after each step, and records the racer's position before every step. No
/// component update runs during a run and the engine clock does not move; the run keeps its own simulated time,
/// which advances by the fixed step each step.
class PhysicsSimulation : public engine::Behaviour {
  ENGINE_TYPE(PhysicsSimulation)

  enum class Direction : std::int32_t { right = 0, left = 1 };

  /// A run stops after this many steps (24 s of flight at 50 Hz).
  static constexpr int maxSteps = 1200;

  /// The simulator in the scene: the one set, else the first found (and kept).
  static PhysicsSimulation* Instance();

  /// Run direction of the free jump runs.
  Direction startDirection = Direction::right;
  engine::ObjectRef<CollisionCheck> testPlayer;
  /// Leave the test racer where a free jump run ends instead of putting it back.
  bool updatePlayerPosition = false;
  engine::Vector3 startPosition;
  PlayerState startState = PlayerState::OnGround;
  /// A free jump path is ready for a double-jump run.
  bool doubleJumpEnable = false;
  /// Fraction (0 to 1) of the last jump path at which the double jump starts.
  float doubleJumpRange = 0.5f;
  /// The recorded path of the last run.
  std::vector<engine::Vector3> movePoints;

  void Describe(engine::FieldVisitor& visitor) override;
  void OnDestroy() override;

  // Path runs of the pieces; each returns a copy of the recorded path. The caller puts the test racer back with
  // `ResetPlayer()` afterwards.
  std::vector<engine::Vector3> TrampolineSimulation(const engine::Vector3& groundPosition,
                                                    const Trampoline& trampoline);
  std::vector<engine::Vector3> SliderSimulation(const engine::Vector3& groundPosition, const SlidePlatform& slider);
  std::vector<engine::Vector3> SwingSimulation(const engine::Vector3& jumpPosition, const Swing& swing);
  std::vector<engine::Vector3> PoleSimulation(const engine::Vector3& jumpPosition, const PolePlatform& pole);
  std::vector<engine::Vector3> RopeSimulation(const engine::Vector3& jumpPosition, const Rope& rope);

  // Free runs; the result is left in `movePoints`.
  void JumpSimulation();
  void JumpAndClimbSimulation();
  /// Continues the last jump run's path from its double-jump point.
  void DoubleJump();
  void ClimbWall();
  /// Puts the test racer on the first ground below it.
  void SnapGround();
  /// Clears the path and puts the test racer back where and as it was before the last run.
  void ResetPlayer();

  /// The point `doubleJumpRange` of the way along `movePoints`; zero for a path of fewer than two points.
  engine::Vector3 GetDoubleJumpPosition() const;
  /// Cuts `movePoints` after the segment that best points at `p`; "Double Jump Failed" when none does.
  void UpdateMovePoints(const engine::Vector3& p);
  /// Simulated seconds of the last run.
  float LastRunTime() const { return lastRunTime_; }

 private:
  /// Steps until `done` (tested after each step, with the run's simulated time) or `maxSteps`.
  void Run(const std::function<bool(float simulatedTime)>& done);
  /// Saves the start, sets direction, position and state, clears the path.
  bool Prepare(const engine::Vector3& position, const engine::Vector3& direction, PlayerState state, bool freeRun);
  engine::Vector3 FreeDirection() const;
  static engine::Vector3 DirectionOf(const engine::Vector3& v);

  float lastRunTime_ = 0.0f;
  static inline engine::ObjectRef<PhysicsSimulation> instance_;
};
