#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/canvas/WorldText.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "race/flow/GameMode.h"
#include "race/racer/Facing.h"
#include "race/racer/PlayerState.h"

class AIPlayerNew;
class CharacterBase;
class IStopControl;
class JumpManager;
class Level;
class LevelFinish;
class PlatformBase;
class StateManager;

/// Makes one racer run: the player's character and every computer racer carry it, beside a rigid body, a capsule
/// collider, a `StateManager`, a `CollisionManager`, a `JumpManager` and the obstacle controls; a racer is a computer
/// racer exactly when its object also carries an `AIPlayerNew`.
///
/// The racer runs by itself in the vertical race plane (x along the track, y up): each fixed step applies its own
/// gravity and eases its horizontal speed toward `moveDirection.x` × `moveSpeed` × `speedMultiplier`; each frame the
/// player's tap becomes a jump through the `JumpManager` and the `StateManager` settles the state. The controller also
/// carries the racer through a race: it follows the race flow's events, chooses and skins its model, counts laps and
/// plays the finish, loss and elimination endings.
///
/// Times ("now") are the game clock, `engine::Time::CurrentTime()`: the fixed clock inside fixed steps and contact
/// callbacks, the frame clock elsewhere.
class Controller : public engine::Behaviour {
  ENGINE_TYPE(Controller)

  /// Raised each time a racer completes a lap, after its lap count went up.
  static inline engine::Event<Controller*> LapFinishedEvent;

  // Set on the racer template.
  /// The selectable models under the racer; index = character id.
  std::vector<engine::ObjectRef<CharacterBase>> characters;
  /// Downward force in the free-running states, in newtons.
  float gravity = 40.0f;
  /// Base downward force while sliding down a wall; it grows by 2× per second of sliding.
  float climbGravity = 10.0f;
  /// Run speed along `moveDirection`, in metres per second.
  float moveSpeed = 8.0f;
  /// Upward impulse of a jump, in newton-seconds; scaled while a force area acts.
  float jumpPower = 15.0f;
  /// Factor on `jumpPower` for the jump in the air.
  float doubleJumpPower = 0.8f;
  /// Depth offset of the visible model from the physics body.
  float zOffset = 0.0f;
  /// The elimination effect.
  engine::ObjectRef<engine::ParticleSystem> dieFx;
  /// The racer's skin material, its own copy of the one the template names (racers built from one template would
  /// otherwise share one shirt); a new white material when the template names none.
  std::shared_ptr<engine::Material> playerMaterial;
  /// The floating name over the racer.
  engine::ObjectRef<engine::WorldText> nameField;
  /// Layers that count as ground and walls.
  engine::LayerMask groundLayerMask;

  // Race state.
  engine::ObjectRef<CharacterBase> activeCharacter;
  PlayerState playerState = PlayerState::OnGround;
  /// A second jump in the air is allowed.
  bool doubleJump = false;
  std::string playerName;
  /// The character id last chosen (the same as `activeCharacterId`).
  int activeCharacterTypeId = 0;
  /// Downward force while the run drive is suspended.
  float disabledGravity = 0.0f;
  /// When the racer began to slide down a wall.
  float climbTime = 0.0f;
  /// When the racer last jumped (one second ahead inside a force area).
  float lastJumpTime = 0.0f;
  float areaSpeedMultiplier = 1.0f;
  float areaJumpMultiplier = 1.0f;
  /// A force area's factors are in effect.
  bool areaForceApplyed = false;
  /// The force area in effect allows wall turns.
  bool wallDirectionUpdate = false;
  /// Obstacles may take the racer.
  bool canInteraction = true;
  /// Product of the speed factors in effect.
  float speedMultiplier = 1.0f;
  int currentLapCount = 0;
  int currentCoinCout = 0;
  int activeCharacterId = 0;
  /// The stoppable obstacle controls on the racer object (each an `IStopControl`).
  std::vector<engine::ObjectRef<engine::Behaviour>> controls;
  /// The run drive is suspended (launches, swings, ropes, poles, air boots).
  bool moveForceDisabled = false;
  /// The air jump is used up (or blocked) until the next landing.
  bool doubleJumped = false;
  /// The racer is racing: per-frame and fixed-step work and most contacts need it.
  bool isGamePlaying = false;
  /// An animation-driven move carries the racer: its drive, taps, state probe and contacts wait, while it still
  /// counts as racing for the race's rules and ranking.
  bool rootMotionActive = false;
  /// The racer takes part in the current race.
  bool isPlayerActive = false;
  engine::ObjectRef<engine::CapsuleCollider> coll;
  /// The current run direction.
  engine::Vector3 moveDirection = engine::Vector3::right;
  engine::ObjectRef<engine::Rigidbody> rigid;
  /// The active model's animator.
  engine::ObjectRef<engine::Animator> currentAnim;
  engine::ObjectRef<StateManager> stateManager;
  engine::ObjectRef<JumpManager> jumpManager;
  /// The obstacle the racer last left; obstacles refuse to take it again until this is cleared.
  engine::ObjectRef<PlatformBase> lastPlatform;
  /// The wait that ends a suspended run drive.
  engine::RoutineHandle moveForceCoroutine;
  float moveDisabledTime = 0.0f;
  bool isAIPlayer = false;
  engine::ObjectRef<AIPlayerNew> aiPlayer;
  /// The player's racer driven by a computer-racer brain (headless runs, tests, benchmarks): the brain taps for it,
  /// while the race still treats it as the player.
  bool autopilot = false;
  /// The racer's number in the race, written by the race flow.
  int playerID = 0;
  /// The colour that belongs to the racer's skin texture.
  engine::Color playerColor = engine::Color::red;
  /// Live race position.
  int playerRank = 1;
  /// The racer's current route points, written by the live ranking.
  std::vector<engine::Vector3> path;

  // Life cycle.
  void Describe(engine::FieldVisitor& visitor) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // Queries.
  PlayerState GetState() const { return playerState; }
  engine::Vector3 GetMoveDirection() const { return moveDirection; }
  float GetMoveSpeed() const { return moveSpeed; }
  float GetSpeedMultiplier() const { return speedMultiplier; }
  float GetJumpPower() const { return jumpPower; }
  float GetDoubleJumpPower() const { return doubleJumpPower; }
  bool GetDoubleJump() const { return doubleJump; }
  bool IsDoubleJumped() const { return doubleJumped; }
  float GetLastJumpTime() const { return lastJumpTime; }
  engine::Rigidbody* GetRigidbody() const { return rigid.Get(); }
  engine::Animator* GetCurrentAnim() const { return currentAnim.Get(); }
  PlatformBase* GetLastPlatform() const { return lastPlatform.Get(); }
  bool GetInteractionState() const { return canInteraction; }
  bool GetWallDirectionState() const { return wallDirectionUpdate; }
  bool IsAreaForceApplyed() const { return areaForceApplyed; }
  int GetLapCount() const { return currentLapCount; }
  int GetPlayerCoinCount() const { return currentCoinCout; }
  int GetPlayerRank() const { return playerRank; }
  const std::string& GetPlayerName() const { return playerName; }
  int GetActiveCharacterId() const { return activeCharacterId; }
  float GetPlayerOffset() const { return zOffset; }
  bool IsPlayerAlive() const { return isGamePlaying; }
  bool PlayerIsActive() const { return isPlayerActive; }

  // Plain setters.
  void UpdateState(PlayerState state) { playerState = state; }
  void SetMoveDirection(const engine::Vector3& direction) { moveDirection = direction; }
  void SetLastPlatform(PlatformBase* platform);
  void ResetLastPlatform();
  void SetInteractionState(bool state) { canInteraction = state; }
  void SetDoubleJump(bool state) { doubleJump = state; }
  void SetDoubleJumpState(bool state) { doubleJumped = state; }
  void SetPlayerRank(int rank) { playerRank = rank; }
  void UpdatePlayerPath(std::vector<engine::Vector3> points) { path = std::move(points); }
  void UpdateCointCount() { ++currentCoinCout; }
  /// `climbTime` = now.
  void UpdateClimbTime();
  void ResetDisabledForces() { moveForceDisabled = false; }

  // Motion.
  /// Applies `force` to the body in `mode`, only while racing.
  void AddForce(const engine::Vector3& force, engine::ForceMode mode = engine::ForceMode::Force);
  /// Only while racing: plays "Jump Start" from its start, zeroes the vertical velocity, applies `direction` as an
  /// impulse and stamps the jump time.
  void TrampolineJump(const engine::Vector3& direction);
  void ResetVelocity();
  void ResetXVelocity();
  /// Vertical velocity 0 and horizontal velocity back to `moveDirection.x` × `moveSpeed`.
  void ResetYVelocity();
  /// Multiplies the horizontal velocity by `direction` (±1).
  void SetVelocityDirection(int direction);
  /// Vertical velocity 0, horizontal velocity `moveDirection.x` × `moveSpeed` × `factor`.
  void SetAfterMotionSpeed(float factor);
  void ReverseMoveDirection() { moveDirection = -moveDirection; }
  /// The model faces `direction`, which becomes the move direction.
  void SetStartDirection(const engine::Vector3& direction);
  /// The model faces `moveDirection` / `direction`.
  void UpdateRotation();
  void UpdateRotation(const engine::Vector3& direction);
  /// The model's local rotation, as Euler degrees.
  void SetAnimRotation(const engine::Vector3& euler);
  /// Places the model and the elimination effect at the racer's depth plus `zOffset`, keeping their local x and y.
  void UpdatePlayerPosition();
  /// The model keeps its local x and y; its local z becomes `zOffset` × 0.2.
  void ResetAnimOffset();
  /// Replaces the speed factor (first removing a force area's factors, logged as an error).
  void SetSpeedMultiplier(float multiplier);
  /// Multiplies the speed factor (first removing a force area's factors, logged as an error).
  void UpdateSpeedMultiplier(float multiplier);
  /// Applies a force area's factors; ignored while one is in effect.
  void ApplyAreaForce(float multiplier, float jumpMultiplier, bool wallDirectionUpdate);
  /// Removes the factors of the force area in effect; nothing when none is.
  void ResetAreaForce();
  /// Suspends the run drive with `gravity` (or `g`) as the only force until the racer is back on something, at least
  /// 0.1 s later.
  void DisableMoveForce();
  void DisableMoveForce(float g);
  /// Moves the racer (body and transform) to `position` at once.
  void MoveTo(const engine::Vector3& position);

  // Jump timing.
  /// `lastJumpTime` = now, or now + 1 while a force area is in effect.
  void UpdateLastJumpTime();
  /// More than 0.1 s since `lastJumpTime`.
  bool IsJumped() const;
  /// Whether a tap would jump, as the computer-racer brain asks it.
  bool CanJump() const;
  /// A first wall touch in the air more than 0.2 s after a jump keeps 40 % of the vertical speed.
  void CheckFirstTouch();
  /// A racer on the ground pressed against a wall stops dead before jumping.
  void CheckStopped();
  /// The downward force of the current state.
  float GetGravity() const;
  /// The tap dispatch; true when the tap did something.
  bool Jump();

  // Animation, on `currentAnim` (nothing without one).
  void SetAnimBool(std::string_view name, bool value);
  void SetAnimInt(std::string_view name, int value);
  void SetAnimFloat(std::string_view name, float value);
  void SetAnimTrigger(std::string_view name);
  bool GetAnimBool(std::string_view name) const;
  void SetAnimBool(const engine::AnimatorName& name, bool value);
  void SetAnimFloat(const engine::AnimatorName& name, float value);
  bool GetAnimBool(const engine::AnimatorName& name) const;
  void PlayAnim(std::string_view name, int layer, float normalizedTime);
  void SetAnimPlay(std::string_view name, int layer, float normalizedTime) { PlayAnim(name, layer, normalizedTime); }

  // Race.
  /// `playerName` = `name`, shown in the name label.
  void SetPlayer(const std::string& name);
  /// Passes the hardness to the computer-racer brain; warns on a racer without one.
  void SetAIHardness(int value);
  /// Hands the player's taps to `brain` (on this racer's object) for headless runs; the racer stays the player.
  void SetAutopilot(AIPlayerNew* brain);
  /// Takes part in the coming race: the racer's object is active again, its model and name label shown.
  void SetActivePlayer();
  /// Out of the race: the racer's whole object is deactivated, out of the physics and not drawn.
  void DeActivePlayer();
  /// A lap completed through `levelFinish` in its direction.
  void OnLapFinished(LevelFinish& levelFinish);
  /// Starts the racer's finish routine: wait for the ground, brake, reset, and a loser cries.
  void FinishGame(bool isWinPlayer);
  /// The end of the finish sequence: a winner dances facing the camera, a loser is only reset.
  void FinishRace(bool winState);
  /// Battle-royale elimination: reset, hide the model and the name label, play the elimination effect.
  void Die();
  /// The live rank; marks follow it while racing.
  void UpdateRank(int rank);
  /// Crown and skull off, the rank label on showing `rank`.
  void SetRank(int rank);
  /// Where the camera looks ahead.
  engine::Vector3 GetCamDirection() const;
  /// The full reset between races: controls stopped, routines stopped, marks hidden, motion and factors cleared.
  void ResetPlayer();
  void ResetAnimation();
  /// Chooses and skins the model (the store's choice for the player, the skin manager's for computer racers).
  void UpdateCharacter();

 private:
  void OnLevelCreated(Level* level);
  void OnGameStarted(Level* level);
  void OnGameFinished(GameMode mode, int rank);
  engine::Routine GroundWait();
  engine::Routine FinishRoutine(bool isWinPlayer);
  engine::Routine HideDieFx();
  bool ShowIndicator() const;
  bool ShowEliminatedPlayer() const;
  void SetCrown();
  void SetSkull();
  void DisableRankMarks();
  /// Turns the model's crown, skull and rank label on or off; nothing without a model.
  void ShowRankMarks(bool crown, bool skull, bool rank);
  void ShowNameLabel(bool shown);
  CharacterBase* Model() const { return activeCharacter.Get(); }
  engine::Transform* ModelTransform() const;
  engine::Vector3 Velocity() const;
  void SetVelocity(const engine::Vector3& velocity);
  static float Now();

  Facing::Aim modelAim_;  ///< the model's rotation for the direction `UpdateRotation` last faced
  engine::ScopedSubscription startSearching_;
  engine::ScopedSubscription gameStarted_;
  engine::ScopedSubscription gameFinished_;
  engine::ScopedSubscription levelCreated_;
};
