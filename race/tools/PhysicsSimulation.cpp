/*
 * Flies the test racer through hand-stepped physics and records its positions in `movePoints`. A
 * run goes through Prepare, which saves the start and clears the path, then resets the racer,
 * launches it and steps in Run until its own end condition holds. Path runs for the pieces return
 * a copy of the points, while free runs leave them in place, where DoubleJump picks them up to cut
 * and extend. All runs share one racer, one start position and one path, so they cannot overlap,
 * and a path run needs ResetPlayer before the next one.
 */
#include "race/tools/PhysicsSimulation.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"
#include "engine/physics/Physics.h"
#include "race/obstacles/PolePlatform.h"
#include "race/obstacles/Rope.h"
#include "race/obstacles/Swing.h"
#include "race/pieces/SlidePlatform.h"
#include "race/pieces/Trampoline.h"
#include "race/racer/Controller.h"
#include "race/tools/CollisionCheck.h"

using engine::Vector3;

PhysicsSimulation* PhysicsSimulation::Instance() {
  // The found simulator is kept, so the scene search is repeated only while the reference yields
  // nothing. Without a current engine there is nothing to search and the result is null.
  if (PhysicsSimulation* set = instance_.Get()) return set;
  if (!engine::Engine::HasCurrent()) return nullptr;
  instance_ = engine::Engine::Current().FindObjectOfType<PhysicsSimulation>(true);
  return instance_.Get();
}

void PhysicsSimulation::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("startDirection", startDirection);
  visitor.Field("testPlayer", testPlayer);
  visitor.Field("updatePlayerPosition", updatePlayerPosition);
  visitor.Field("doubleJumpRange", doubleJumpRange);
}

void PhysicsSimulation::OnDestroy() {
  // Destroying a simulator other than the kept one must not drop the reference.
  if (instance_.Get() == this) instance_.Reset();
}

// Only the sign of x counts, and zero means right: a force of (-3, 5, 0) gives left, (0, 5, 0)
// gives right.
Vector3 PhysicsSimulation::DirectionOf(const Vector3& v) { return v.x >= 0.0f ? Vector3::right : Vector3::left; }

Vector3 PhysicsSimulation::FreeDirection() const {
  return startDirection == Direction::right ? Vector3::right : Vector3::left;
}

bool PhysicsSimulation::Prepare(const Vector3& position, const Vector3& direction, PlayerState state, bool freeRun) {
  CollisionCheck* player = testPlayer.Get();
  if (!player) {
    engine::Log::Error("the jump-path simulator has no test racer");
    return false;
  }
  // Saved before the racer is moved, because ResetPlayer returns it here. A second run without a
  // reset in between would save the end of the first run as its start.
  startPosition = player->GetTransform()->Position();
  // Path runs leave `startState` alone, so a reset after them applies the state saved by the last
  // free run, or OnGround if there was none.
  if (freeRun) startState = player->GetPlayerState();
  player->SetDirection(direction);
  player->SetPlayerPosition(position);
  player->SetPlayerState(state);
  movePoints.clear();
  return true;
}

void PhysicsSimulation::Run(const std::function<bool(float)>& done) {
  CollisionCheck* player = testPlayer.Get();
  if (!player) return;
  const bool automatic = engine::Physics::AutoSimulation();
  // With automatic simulation left on, the engine could step the world as well. The previous
  // setting is put back after the loop.
  engine::Physics::SetAutoSimulation(false);
  const float step = engine::Time::FixedDeltaTime();
  float time = 0.0f;
  for (int i = 0; i < maxSteps; ++i) {
    // The position is taken before the step, so the first point is the start and the position
    // after the last step is not recorded. With a step of 0.02 s, a run that ends after three
    // steps holds the points at 0, 0.02 and 0.04 s and lasts 0.06 s.
    movePoints.push_back(player->GetTransform()->Position());
    engine::Physics::Simulate(step);
    // The state is refreshed after the world has moved and before `done` reads it.
    player->UpdatePlayerState();
    player->UpdatePhysics(step);
    time += step;
    if (done(time)) break;
  }
  lastRunTime_ = time;
  engine::Log::Info("simulation time: {}", time);
  engine::Physics::SetAutoSimulation(automatic);
  player->ResetRigid();
}

// ---------------------------------------------------------------------------------------------------------------
// Path runs

std::vector<Vector3> PhysicsSimulation::TrampolineSimulation(const Vector3& groundPosition,
                                                             const Trampoline& trampoline) {
  CollisionCheck* player = testPlayer.Get();
  if (!player) return {};
  // The racer's position is its middle, so it is lifted by half its height: ground at y = 2 and a
  // half height of 0.9 give a start at y = 2.9.
  const Vector3 start = groundPosition + Vector3::up * player->GetHalfPlayerHeight();
  if (!Prepare(start, trampoline.GetMoveDirection(), PlayerState::OnAir, false)) return {};
  player->ResetRigid();
  player->SetDefultSpeed();
  player->ResetColliders();
  // Comes after SetDefultSpeed, which would otherwise set the speed again, and before the jump,
  // whose launch velocity ResetVelocity would wipe out.
  if (trampoline.disabledXVelocity) {
    player->DisableMoveForce();
    player->ResetVelocity();
  }
  player->TrampolineJump(trampoline.GetJumpDirection());
  // Prepare has set OnAir, so no minimum time is needed here. Touching a wall does not end this
  // run, unlike those of the other pieces.
  Run([player](float) { return player->GetPlayerState() == PlayerState::OnGround; });
  return movePoints;
}

std::vector<Vector3> PhysicsSimulation::SliderSimulation(const Vector3& groundPosition, const SlidePlatform& slider) {
  CollisionCheck* player = testPlayer.Get();
  if (!player) return {};
  const Vector3 start = groundPosition + Vector3::up * player->GetHalfPlayerHeight();
  if (!Prepare(start, DirectionOf(slider.GetExitDirection()), PlayerState::OnGround, false)) return {};
  player->ResetRigid();
  player->SetDefultSpeed();
  player->ResetColliders();
  player->UpdateSpeedMultiplier(slider.GetSlidePower(groundPosition));
  // The racer starts on the ground, so being grounded is not enough to stop: the slide's speed
  // multiplier must also be back at exactly 1 and CheckMoveSpeed must agree. A wall ends the run
  // at once.
  Run([player](float) {
    if (player->PlayerOnWall()) return true;
    return player->GetPlayerState() == PlayerState::OnGround && player->PlayerSpeedMultiplier() == 1.0f &&
           player->CheckMoveSpeed();
  });
  return movePoints;
}

std::vector<Vector3> PhysicsSimulation::SwingSimulation(const Vector3& jumpPosition, const Swing& swing) {
  CollisionCheck* player = testPlayer.Get();
  if (!player) return {};
  // The jump position is used as given, without the half-height lift of the ground-based runs.
  if (!Prepare(jumpPosition, DirectionOf(swing.GetExitDirection()), PlayerState::OnAir, false)) return {};
  player->ResetRigid();
  // Old velocity is cleared before SwingJump, so that it does not add to the exit force.
  player->ResetVelocity();
  player->ResetColliders();
  if (swing.disabledXVelocity) player->DisableMoveForce(swing.GetExitGravity());
  player->SwingJump(swing.GetExitForce());
  Run([player](float) { return player->GetPlayerState() == PlayerState::OnGround || player->PlayerOnWall(); });
  return movePoints;
}

std::vector<Vector3> PhysicsSimulation::PoleSimulation(const Vector3& jumpPosition, const PolePlatform& pole) {
  CollisionCheck* player = testPlayer.Get();
  if (!player) return {};
  const Vector3 force = pole.GetExitForce();
  if (!Prepare(jumpPosition, DirectionOf(force), PlayerState::OnAir, false)) return {};
  player->ResetRigid();
  player->ResetColliders();
  if (pole.disabledXVelocity) player->DisableMoveForce();
  // An impulse acts once, at launch; the steps in Run carry the flight from there.
  player->AddForce(force, engine::ForceMode::Impulse);
  Run([player](float) { return player->GetPlayerState() == PlayerState::OnGround || player->PlayerOnWall(); });
  return movePoints;
}

std::vector<Vector3> PhysicsSimulation::RopeSimulation(const Vector3& jumpPosition, const Rope& rope) {
  const Vector3 exitForce = rope.GetExitForce();
  CollisionCheck* player = testPlayer.Get();
  if (!player) return {};
  if (!Prepare(jumpPosition, DirectionOf(exitForce), PlayerState::OnAir, false)) return {};
  player->ResetRigid();
  player->ResetColliders();
  if (rope.disabledXVelocity) player->DisableMoveForce();
  player->AddForce(exitForce, engine::ForceMode::Impulse);
  Run([player](float) { return player->GetPlayerState() == PlayerState::OnGround || player->PlayerOnWall(); });
  return movePoints;
}

// ---------------------------------------------------------------------------------------------------------------
// Free runs

void PhysicsSimulation::JumpSimulation() {
  CollisionCheck* player = testPlayer.Get();
  // Position and state are passed back unchanged, so Prepare only turns the racer, saves its start
  // and clears the path.
  if (!player || !Prepare(player->GetTransform()->Position(), FreeDirection(), player->GetPlayerState(), true)) return;
  player->ResetRigid();
  player->SetDefultSpeed();
  player->ResetColliders();
  player->NormalJump();
  Run([player](float time) {
    // The jump starts from the ground, so the grounded test waits 0.1 s; otherwise the run could
    // end before the racer has lifted off. The wall test applies from the first step.
    return (time > 0.1f && player->GetPlayerState() == PlayerState::OnGround) || player->PlayerOnWall();
  });
  doubleJumpEnable = true;
  if (!updatePlayerPosition) player->SetPlayerPosition(startPosition);
}

void PhysicsSimulation::JumpAndClimbSimulation() {
  doubleJumpEnable = false;
  CollisionCheck* player = testPlayer.Get();
  if (!player || !Prepare(player->GetTransform()->Position(), FreeDirection(), player->GetPlayerState(), true)) return;
  player->ResetRigid();
  player->SetDefultSpeed();
  player->ResetColliders();
  player->NormalJump();
  // Wall contact does not stop this run, so the path continues until the racer is grounded or the
  // step limit is reached.
  Run([player](float time) { return time > 0.1f && player->GetPlayerState() == PlayerState::OnGround; });
  if (!updatePlayerPosition) player->SetPlayerPosition(startPosition);
}

void PhysicsSimulation::DoubleJump() {
  CollisionCheck* player = testPlayer.Get();
  if (!player) return;
  // The point must be computed from the whole path, before UpdateMovePoints shortens it. Prepare
  // is not called here, because it would clear that path and overwrite the start saved by the jump
  // run.
  const Vector3 point = GetDoubleJumpPosition();
  UpdateMovePoints(point);
  player->SetDirection(FreeDirection());
  player->SetPlayerPosition(point);
  player->SetPlayerState(PlayerState::OnAir);
  player->ResetRigid();
  player->SetDefultSpeed();
  player->ResetColliders();
  player->DoubleJump();
  // The first flight is set aside and the second appended to it: 20 kept points and 35 new ones
  // give a path of 55. LastRunTime then covers the second flight alone. The clear() is needed
  // because a moved-from vector has unspecified contents.
  std::vector<Vector3> kept = std::move(movePoints);
  movePoints.clear();
  Run([player](float) { return player->GetPlayerState() == PlayerState::OnGround || player->PlayerOnWall(); });
  kept.insert(kept.end(), movePoints.begin(), movePoints.end());
  movePoints = std::move(kept);
  doubleJumpEnable = false;
  if (!updatePlayerPosition) player->SetPlayerPosition(startPosition);
}

void PhysicsSimulation::ClimbWall() {
  CollisionCheck* player = testPlayer.Get();
  if (!player || !Prepare(player->GetTransform()->Position(), FreeDirection(), player->GetPlayerState(), true)) return;
  player->ResetRigid();
  player->SetDefultSpeed();
  player->ResetColliders();
  player->NormalJump();
  // Each wall contact launches a new jump from inside the step callback and returns false, so one
  // run records the whole zigzag. Setting OnAir first keeps the old state from carrying over into
  // the new jump.
  Run([player](float time) {
    if (player->PlayerOnWall()) {
      player->ChanceDirection();
      player->SetPlayerState(PlayerState::OnAir);
      player->NormalJump();
      return false;
    }
    return time > 0.1f && player->GetPlayerState() == PlayerState::OnGround;
  });
}

void PhysicsSimulation::SnapGround() {
  CollisionCheck* player = testPlayer.Get();
  if (!player) return;
  const Vector3 ground = player->GroundPosition();
  // Zero is taken as no ground found, and the racer then stays where it is.
  if (ground != Vector3::zero) player->SetPlayerPosition(ground);
}

void PhysicsSimulation::ResetPlayer() {
  movePoints.clear();
  if (CollisionCheck* player = testPlayer.Get()) {
    player->SetPlayerPosition(startPosition);
    player->SetPlayerState(startState);
  }
  doubleJumpEnable = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Double jumps

Vector3 PhysicsSimulation::GetDoubleJumpPosition() const {
  // Measures the whole path, then walks it again until the remaining distance fits into a segment.
  // For points at x = 0, 2 and 6 and a range of 0.5, the total is 6 and the target 3; the first
  // segment uses up 2, and the remaining 1 lands at x = 3.
  float total = 0.0f;
  for (size_t i = 1; i < movePoints.size(); ++i) total += Vector3::Distance(movePoints[i - 1], movePoints[i]);
  float target = total * doubleJumpRange;
  for (size_t i = 1; i < movePoints.size(); ++i) {
    const Vector3 segment = movePoints[i] - movePoints[i - 1];
    const float length = segment.Magnitude();
    if (length >= target && length > 0.0f) return movePoints[i - 1] + segment / length * target;
    // Reached with a zero-length segment and no distance left, where dividing by the length would
    // fail.
    if (length >= target) return movePoints[i - 1];
    target -= length;
  }
  return Vector3::zero;
}

void PhysicsSimulation::UpdateMovePoints(const Vector3& p) {
  float best = -1.0f;
  int bestIndex = -1;
  for (int i = 0; i + 1 < static_cast<int>(movePoints.size()); ++i) {
    const Vector3 next = movePoints[static_cast<size_t>(i) + 1];
    // The score is the cosine between a segment and the line from `p` to the segment's end. It is
    // 1 when `p` lies on the segment before its end, and negative for segments that end behind
    // `p`. On equal scores the earlier segment wins.
    const float score = Vector3::Dot((next - movePoints[static_cast<size_t>(i)]).Normalized(), (next - p).Normalized());
    if (score > best) {
      best = score;
      bestIndex = i;
    }
  }
  if (bestIndex < 0) {
    engine::Log::Warning("Double Jump Failed");
    return;
  }
  // Keeps the points up to the start of the chosen segment. With points at x = 0, 2 and 6 and `p`
  // at 3, the second segment wins and 0 and 2 remain; DoubleJump's run then records 3 as its first
  // point.
  movePoints.resize(static_cast<size_t>(bestIndex) + 1);
}
