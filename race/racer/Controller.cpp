/*
 * Drives one racer from its set-up through a race to its reset. Start subscribes to the
 * GameManager events: level creation resets and freezes the body, the game start frees it, and
 * from then on Update handles taps, states and animation while FixedUpdate applies the motion.
 * Other components, such as CollisionManager, steer it by changing moveDirection, playerState and
 * the speed factor. isGamePlaying and rootMotionActive gate the per-frame work and the forces.
 * ResetPlayer is the common way back to a known state, and the finish, win and death paths add
 * their effects after it.
 */
#include "race/racer/Controller.h"

#include <cmath>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "race/ai/AILevels.h"
#include "race/ai/AIPlayerNew.h"
#include "race/ai/AiSkinManager.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IAnalyticsManager.h"
#include "race/bridges/IStoreManager.h"
#include "race/bridges/IUiManagerNew.h"
#include "race/devpanel/SettingsManager.h"
#include "race/flow/GameManager.h"
#include "race/level/Level.h"
#include "race/pieces/LevelFinish.h"
#include "race/pieces/PlatformBase.h"
#include "race/progress/Values.h"
#include "race/racer/CharacterBase.h"
#include "race/racer/Facing.h"
#include "race/racer/IStopControl.h"
#include "race/racer/JumpManager.h"
#include "race/racer/RaceLayers.h"
#include "race/racer/RacerAnimParameters.h"
#include "race/racer/RacerDrive.h"
#include "race/racer/RootMotionManager.h"
#include "race/racer/StateManager.h"
#include "race/scheduling/BasicCoroutineHandler.h"
#include "race/tuning/FirebaseController.h"

using engine::Vector3;

namespace {

// The animation flags a reset clears.
constexpr std::string_view resetFlags[] = {"OnGround", "OnWall",   "isJumped", "OnZipline", "isSliding",
                                           "OnPole",   "OnLadder", "OnRope",   "OnSwing",   "isFlipPlatform"};

}  // namespace

float Controller::Now() { return engine::Time::CurrentTime(); }

// ---------------------------------------------------------------------------------------------------------------
// Life cycle

void Controller::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("characters", characters);
  visitor.Field("gravity", gravity);
  visitor.Field("climbGravity", climbGravity);
  visitor.Field("moveSpeed", moveSpeed);
  visitor.Field("jumpPower", jumpPower);
  visitor.Field("doubleJumpPower", doubleJumpPower);
  visitor.Field("zOffset", zOffset);
  visitor.Field("dieFx", dieFx);
  visitor.Field("nameField", nameField);
  visitor.Field("playerMaterial", playerMaterial);
  visitor.Field("groundLayerMask", groundLayerMask.value);
  visitor.Field("playerName", playerName);
}

void Controller::Awake() {
  coll = GetComponent<engine::CapsuleCollider>();
  rigid = GetComponent<engine::Rigidbody>();
  stateManager = GetComponent<StateManager>();
  jumpManager = GetComponent<JumpManager>();
  aiPlayer = GetComponent<AIPlayerNew>();
  // Each racer gets its own copy, because UpdateCharacter writes a texture into it and racers
  // sharing one material would all change looks.
  playerMaterial = playerMaterial ? playerMaterial->Clone() : std::make_shared<engine::Material>();
  controls.clear();
  for (engine::Behaviour* behaviour : GetComponents<engine::Behaviour>()) {
    // Collected once as behaviours; ResetPlayer casts each back to IStopControl to stop it, so a
    // control added to the object after Awake is not stopped.
    if (dynamic_cast<IStopControl*>(behaviour)) controls.emplace_back(behaviour);
  }
  RaceLayers::KeepRacersApart(GetGameObject()->Layer());
}

void Controller::SetAutopilot(AIPlayerNew* brain) {
  aiPlayer = brain;
  // An autopiloted racer still counts as the player's own: it takes taps, the store's skin and the
  // lap display, while Update also runs the brain. Passing null ends the autopilot and clears
  // aiPlayer.
  autopilot = brain != nullptr;
  isAIPlayer = false;
}

void Controller::Start() {
  // A brain alone makes a computer racer; with autopilot it does not. Double jumps follow from
  // this and are left to racers that are not computer-driven.
  isAIPlayer = static_cast<bool>(aiPlayer) && !autopilot;
  doubleJump = !isAIPlayer;

  startSearching_ = GameManager::StartSearchingEvent.SubscribeScoped([this] { UpdateCharacter(); });
  gameStarted_ = GameManager::GameStartedEvent.SubscribeScoped([this](Level* level) { OnGameStarted(level); });
  gameFinished_ =
      GameManager::GameFinishedEvent.SubscribeScoped([this](GameMode mode, int rank) { OnGameFinished(mode, rank); });
  levelCreated_ = GameManager::LevelCreatedEvent.SubscribeScoped([this](Level* level) { OnLevelCreated(level); });

  // The callback may run after the racer is destroyed, so it holds a reference it can test instead
  // of a plain this.
  engine::ObjectRef<Controller> self = this;
  auto chooseModel = [self] {
    if (Controller* controller = self.Get()) {
      controller->UpdateCharacter();
      controller->UpdatePlayerPosition();
    }
  };
  if (BasicCoroutineHandler* handler = BasicCoroutineHandler::Instance()) {
    handler->WaitForEndOfFrame(chooseModel);
  } else {
    // A scene without the scheduler (tests, tools) still gets its model at the end of the set-up frame.
    StartCoroutine([](auto callback) -> engine::Routine {
      // The callback is a by-value parameter, which is kept in the coroutine frame; a capture
      // would live in the lambda, which is gone after this statement.
      co_await engine::WaitForEndOfFrame{};
      callback();
    }(chooseModel));
  }
}

void Controller::OnDestroy() {
  startSearching_.Reset();
  gameStarted_.Reset();
  gameFinished_.Reset();
  levelCreated_.Reset();
}

void Controller::Update() {
  if (!isGamePlaying || rootMotionActive) return;

  // A tap at exactly the banner's height still jumps; with the default height of 0, a tap at y 0
  // counts.
  if (!isAIPlayer && engine::Input::GetMouseButtonDown(0) && engine::Input::MousePosition().y >= Values::BannerHeight) {
    if (JumpManager* jumps = jumpManager.Get()) jumps->Jump();
  }
  // States are refreshed before the brain runs, so its decisions use this frame's state; the
  // animation values below then reflect both.
  if (StateManager* states = stateManager.Get()) states->UpdatePlayerState();
  if (isAIPlayer || autopilot) {
    if (AIPlayerNew* brain = aiPlayer.Get()) brain->MyUpdate();
  }

  const Vector3 velocity = Velocity();
  // With moveSpeed 8, an x speed of -6 gives 0.75; standing still gives 1, not 0.
  SetAnimFloat(RacerAnimParameters::speedMultiplier, velocity.x == 0.0f ? 1.0f : std::fabs(velocity.x / moveSpeed));
  if (CharacterBase* model = Model()) {
    model->SetStepState(playerState == PlayerState::OnGround && velocity.x != 0.0f);
    model->SetSlideState(false);
    model->SetSlideState(GetAnimBool(RacerAnimParameters::isSliding));
  }
  if (IsFreeRunning(playerState)) UpdateRotation();
  SetAnimFloat(RacerAnimParameters::yVelocity, velocity.y);
  if (CharacterBase* model = Model()) model->SetIconsDirection(Vector3::right);
}

void Controller::FixedUpdate() {
  if (!isGamePlaying || rootMotionActive) return;
  // While the drive is off, only this downward force is applied here, and the sideways launch
  // speed is left alone until GroundWait ends.
  if (moveForceDisabled) {
    AddForce(Vector3(0.0f, -disabledGravity, 0.0f), engine::ForceMode::Force);
    return;
  }
  if (IsFreeRunning(playerState)) {
    if (engine::Rigidbody* body = rigid.Get()) {
      RacerDrive::FreeRun(*body, GetGravity(), moveDirection.x * moveSpeed * speedMultiplier,
                          engine::Time::FixedDeltaTime());
    }
  } else if (playerState == PlayerState::OnZipline || playerState == PlayerState::OnLadder) {
    // Ziplines and ladders replace the whole velocity on each physics step, so earlier speed does
    // not carry over; other states that are not free running get no motion here.
    SetVelocity(moveDirection * moveSpeed * speedMultiplier);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Setters and motion

void Controller::SetLastPlatform(PlatformBase* platform) { lastPlatform = platform; }

void Controller::ResetLastPlatform() { lastPlatform.Reset(); }

void Controller::UpdateClimbTime() { climbTime = Now(); }

Vector3 Controller::Velocity() const {
  engine::Rigidbody* body = rigid.Get();
  return body ? body->Velocity() : Vector3::zero;
}

void Controller::SetVelocity(const Vector3& velocity) {
  if (engine::Rigidbody* body = rigid.Get()) body->SetVelocity(velocity);
}

void Controller::AddForce(const Vector3& force, engine::ForceMode mode) {
  if (!isGamePlaying || rootMotionActive) return;
  if (engine::Rigidbody* body = rigid.Get()) body->AddForce(force, mode);
}

void Controller::TrampolineJump(const Vector3& direction) {
  if (!isGamePlaying || rootMotionActive) return;
  PlayAnim("Jump Start", 0, 0.0f);
  const Vector3 velocity = Velocity();
  // Vertical speed is cleared before the impulse, so a pad gives the same lift to a falling racer
  // as to a rising one; sideways speed stays.
  SetVelocity(Vector3(velocity.x, 0.0f, velocity.z));
  AddForce(direction, engine::ForceMode::Impulse);
  lastJumpTime = Now();
}

void Controller::ResetVelocity() { SetVelocity(Vector3::zero); }

void Controller::ResetXVelocity() {
  const Vector3 velocity = Velocity();
  SetVelocity(Vector3(0.0f, velocity.y, velocity.z));
}

// Replaces x as well, with the plain run speed without speedMultiplier; only z is kept. A
// moveDirection.x of 1 and a moveSpeed of 8 give x 8, whatever it was before.
void Controller::ResetYVelocity() { SetVelocity(Vector3(moveDirection.x * moveSpeed, 0.0f, Velocity().z)); }

void Controller::SetVelocityDirection(int direction) {
  const Vector3 velocity = Velocity();
  SetVelocity(Vector3(velocity.x * static_cast<float>(direction), velocity.y, velocity.z));
}

void Controller::SetAfterMotionSpeed(float factor) {
  SetVelocity(Vector3(moveDirection.x * moveSpeed * factor, 0.0f, Velocity().z));
}

engine::Transform* Controller::ModelTransform() const {
  CharacterBase* model = Model();
  return model ? model->GetTransform() : nullptr;
}

void Controller::SetStartDirection(const Vector3& direction) {
  UpdateRotation(direction);
  moveDirection = direction;
}

void Controller::UpdateRotation() { UpdateRotation(moveDirection); }

void Controller::UpdateRotation(const Vector3& direction) {
  engine::Transform* model = ModelTransform();
  if (model && direction.SqrMagnitude() > 0.0f) Facing::TurnTo(*model, modelAim_.Along(direction));
}

void Controller::SetAnimRotation(const Vector3& euler) {
  if (engine::Transform* model = ModelTransform()) model->SetLocalEulerAngles(euler);
}

void Controller::UpdatePlayerPosition() {
  // The depth is computed at the call and given to the active model only, so a racer that has
  // moved in z or changed its model needs a new call.
  const float depth = GetTransform()->Position().z + zOffset;
  auto place = [depth](engine::Transform* transform) {
    if (!transform) return;
    const Vector3 local = transform->LocalPosition();
    transform->SetLocalPosition(Vector3(local.x, local.y, depth));
  };
  place(ModelTransform());
  if (engine::ParticleSystem* effect = dieFx.Get()) place(effect->GetTransform());
}

void Controller::ResetAnimOffset() {
  if (engine::Transform* model = ModelTransform()) {
    const Vector3 local = model->LocalPosition();
    model->SetLocalPosition(Vector3(local.x, local.y, zOffset * 0.2f));
  }
}

void Controller::SetSpeedMultiplier(float multiplier) {
  // An area's factor has to be taken out before the new value is set. With a factor of 2 still
  // applied, setting 3 and later dividing by 2 would leave 1.5.
  if (areaForceApplyed) {
    engine::Log::Error("Errorrr");
    ResetAreaForce();
  }
  speedMultiplier = multiplier;
}

void Controller::UpdateSpeedMultiplier(float multiplier) {
  // Ends an active area first, then multiplies: a speed factor raised to 2 by the area goes back
  // to 1, and a multiplier of 1.5 then gives 1.5.
  if (areaForceApplyed) {
    engine::Log::Error("Errorrr");
    ResetAreaForce();
  }
  speedMultiplier *= multiplier;
}

void Controller::ApplyAreaForce(float multiplier, float jumpMultiplier, bool wallDirection) {
  // Areas do not stack: a second one is ignored until ResetAreaForce, so the factors stored here
  // are exactly the ones to divide out. Both must be nonzero.
  if (areaForceApplyed) return;
  SetAnimFloat(RacerAnimParameters::jumpType, 1.0f);
  // Counts the second jump as spent, so CanJump refuses another one while the racer is in the air.
  doubleJumped = true;
  areaSpeedMultiplier = multiplier;
  areaJumpMultiplier = jumpMultiplier;
  areaForceApplyed = true;
  wallDirectionUpdate = wallDirection;
  speedMultiplier *= multiplier;
  jumpPower *= jumpMultiplier;
}

void Controller::ResetAreaForce() {
  if (!areaForceApplyed) return;
  SetAnimFloat(RacerAnimParameters::jumpType, 0.0f);
  areaForceApplyed = false;
  wallDirectionUpdate = false;
  speedMultiplier /= areaSpeedMultiplier;
  jumpPower /= areaJumpMultiplier;
}

void Controller::DisableMoveForce() { DisableMoveForce(gravity); }

void Controller::DisableMoveForce(float g) {
  disabledGravity = g;
  moveForceDisabled = true;
  moveDisabledTime = Now();
  if (moveForceCoroutine) StopCoroutine(moveForceCoroutine);
  moveForceCoroutine = StartCoroutine(GroundWait());
}

engine::Routine Controller::GroundWait() {
  while (true) {
    co_await engine::NextFrame{};
    // The 0.1 seconds cover the frames after a launch in which the state may not have turned to
    // OnAir yet; without them the wait could end at once.
    if (playerState != PlayerState::OnAir && Now() - moveDisabledTime > 0.1f) break;
  }
  moveForceDisabled = false;
}

void Controller::MoveTo(const Vector3& position) {
  if (engine::Rigidbody* body = rigid.Get()) {
    body->SetPosition(position);
  } else {
    GetTransform()->SetPosition(position);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Jump timing

void Controller::UpdateLastJumpTime() { lastJumpTime = areaForceApplyed ? Now() + 1.0f : Now(); }

// True once more than 0.1 seconds have passed since the stored jump time. UpdateLastJumpTime
// stores a time one second ahead inside an area, so after a jump there at 5.0 this turns true only
// after 6.1.
bool Controller::IsJumped() const { return Now() - lastJumpTime > 0.1f; }

bool Controller::CanJump() const {
  // A zipline allows no jump, the air only an unspent double jump, and every other state,
  // obstacles included, allows one.
  if (playerState == PlayerState::OnZipline) return false;
  if (playerState == PlayerState::OnAir) return doubleJump && !doubleJumped;
  return true;
}

void Controller::CheckFirstTouch() {
  // Acts only in the air and more than 0.2 seconds after the stored jump time. It then takes away
  // 60 percent of the vertical speed, rising or falling: 10 becomes 4, and -10 becomes -4.
  if (playerState != PlayerState::OnAir || Now() - lastJumpTime <= 0.2f) return;
  const Vector3 velocity = Velocity();
  SetVelocity(Vector3(velocity.x, velocity.y * 0.4f, velocity.z));
}

void Controller::CheckStopped() {
  engine::Transform* transform = GetTransform();
  const float halfHeight = coll ? coll->Height() * 0.5f : 0.0f;
  const Vector3 origin = transform->Position() + Vector3::up * halfHeight;
  const float reach = RacerDrive::WallReach(transform->LossyScale().x);
  // A hit ahead stops a racer on the ground only; in other states it changes nothing.
  if (engine::Physics::Raycast(origin, moveDirection, reach, groundLayerMask) && playerState == PlayerState::OnGround) {
    engine::Log::Info("stopeed");
    ResetVelocity();
  }
}

float Controller::GetGravity() const {
  return RacerDrive::Gravity(playerState, gravity, climbGravity, Now() - climbTime);
}

bool Controller::Jump() {
  JumpManager* jumps = jumpManager.Get();
  return jumps ? jumps->Jump() : false;
}

// ---------------------------------------------------------------------------------------------------------------
// Animation

void Controller::SetAnimBool(std::string_view name, bool value) {
  // There may be no animator before UpdateCharacter has picked a model; this and the other
  // animation setters then do nothing, and GetAnimBool answers false.
  if (engine::Animator* animator = currentAnim.Get()) animator->SetBool(name, value);
}

void Controller::SetAnimInt(std::string_view name, int value) {
  if (engine::Animator* animator = currentAnim.Get()) animator->SetInteger(name, value);
}

void Controller::SetAnimFloat(std::string_view name, float value) {
  if (engine::Animator* animator = currentAnim.Get()) animator->SetFloat(name, value);
}

void Controller::SetAnimTrigger(std::string_view name) {
  if (engine::Animator* animator = currentAnim.Get()) animator->SetTrigger(name);
}

bool Controller::GetAnimBool(std::string_view name) const {
  engine::Animator* animator = currentAnim.Get();
  return animator ? animator->GetBool(name) : false;
}

void Controller::SetAnimBool(const engine::AnimatorName& name, bool value) {
  if (engine::Animator* animator = currentAnim.Get()) animator->SetBool(name, value);
}

void Controller::SetAnimFloat(const engine::AnimatorName& name, float value) {
  if (engine::Animator* animator = currentAnim.Get()) animator->SetFloat(name, value);
}

bool Controller::GetAnimBool(const engine::AnimatorName& name) const {
  engine::Animator* animator = currentAnim.Get();
  return animator ? animator->GetBool(name) : false;
}

void Controller::PlayAnim(std::string_view name, int layer, float normalizedTime) {
  if (engine::Animator* animator = currentAnim.Get()) animator->Play(name, layer, normalizedTime);
}

// ---------------------------------------------------------------------------------------------------------------
// Race life

void Controller::SetPlayer(const std::string& name) {
  playerName = name;
  if (engine::WorldText* label = nameField.Get()) label->SetText(name);
}

void Controller::SetAIHardness(int value) {
  if (AIPlayerNew* brain = aiPlayer.Get()) {
    brain->SetAIHardnessLevel(value);
  } else {
    engine::Log::Warning("ai player script is null");
  }
}

void Controller::SetActivePlayer() {
  isPlayerActive = true;
  GetGameObject()->SetActive(true);
  if (CharacterBase* model = Model()) model->GetGameObject()->SetActive(true);
  ShowNameLabel(true);
}

void Controller::DeActivePlayer() {
  isGamePlaying = false;
  // Subscriptions made in Start outlast the deactivation, so the level and game handlers test this
  // flag to leave an unused racer alone.
  isPlayerActive = false;
  if (CharacterBase* model = Model()) model->GetGameObject()->SetActive(false);
  // The whole slot leaves the scene: no body or collider in the physics, nothing drawn, no per-frame work.
  GetGameObject()->SetActive(false);
}

void Controller::ShowNameLabel(bool shown) {
  if (engine::WorldText* label = nameField.Get()) label->GetGameObject()->SetActive(shown);
}

void Controller::UpdateCharacter() {
  if (characters.empty()) {
    engine::Log::Error("racer '{}' has no character models", GetGameObject()->Name());
    return;
  }
  int id = 0;
  IStoreManager* store = Bridge<IStoreManager>::Get();
  // The player's model comes from the store, a computer racer's from AiSkinManager; when the
  // source is absent the id stays 0.
  if (!isAIPlayer && store) id = store->CharacterInUse();
  if (isAIPlayer) {
    if (AiSkinManager* skins = AiSkinManager::instance()) id = skins->GetCharacterId();
  }
  if (id < 0 || id >= static_cast<int>(characters.size())) {
    engine::Log::Warning("character id {} is not among the {} models of racer '{}'; using model 0", id,
                         characters.size(), GetGameObject()->Name());
    id = 0;
  }
  activeCharacterId = activeCharacterTypeId = id;

  // Every model is hidden first, so the previous one does not stay visible when the choice changes
  // between searches.
  for (const auto& character : characters) {
    if (CharacterBase* model = character.Get()) model->SetDisableCharacter();
  }
  activeCharacter = characters[static_cast<size_t>(id)];
  if (CharacterBase* model = Model()) {
    model->SetActiveCharacter(playerMaterial);
    currentAnim = model->anim;
  }
  // The model was just given this same material object, so a texture set now shows on it. The
  // colour lookup depends on the texture and therefore comes last.
  if (!isAIPlayer && store) playerMaterial->mainTexture = store->TshirtInUse();
  if (AiSkinManager* skins = AiSkinManager::instance()) {
    playerColor = skins->materialColorPair.GetColorOfTexture(playerMaterial->mainTexture);
  }
}

void Controller::OnLevelCreated(Level* level) {
  if (!isPlayerActive || !level) return;
  ResetPlayer();
  if (engine::Rigidbody* body = rigid.Get()) {
    // Holds the racer still until OnGameStarted, which undoes both settings in reverse order, so
    // these two handlers keep continuous detection to the time the body is not kinematic.
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
    body->SetIsKinematic(true);
  }
  moveDirection = level->startDirection;
  UpdateRotation();
  playerState = PlayerState::OnGround;
  PlayAnim("Idle", 0, 0.0f);
  // Set after UpdateRotation, so the waiting model stands at a yaw of 90 degrees whatever the
  // start direction; Update turns it to moveDirection once the racer runs.
  if (engine::Transform* model = ModelTransform()) model->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
}

void Controller::OnGameStarted(Level* level) {
  if (!isPlayerActive) return;
  if (engine::Rigidbody* body = rigid.Get()) {
    body->SetIsKinematic(false);
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  }
  isGamePlaying = true;
  // The reset at the level's creation asks the animator back to idle with "Finish"; a racer already standing idle
  // (through the matchmaking) leaves it pending, and it would take the run straight back to idle.
  if (engine::Animator* animator = currentAnim.Get()) animator->ResetTrigger("Finish");
  SetAnimTrigger("Start");
  // Looked up again because a texture put on the material after UpdateCharacter may belong to a
  // different colour.
  if (AiSkinManager* skins = AiSkinManager::instance()) {
    playerColor = skins->materialColorPair.GetColorOfTexture(playerMaterial->mainTexture);
  }
  // Restores the start direction if something changed it while the racer was waiting.
  if (level && !Vector3::Approximately(moveDirection, level->startDirection)) moveDirection = level->startDirection;
}

void Controller::OnGameFinished(GameMode /*mode*/, int rank) {
  if (!isPlayerActive || isAIPlayer) return;
  GameManager* manager = GameManager::Instance();
  // Bonus and record games neither move the computer racers' level nor report a win or loss.
  if (!manager || manager->isBonusMode || manager->isRecordMode) return;
  AILevels::Instance().RaceFinished(rank);
  if (IAnalyticsManager* analytics = Bridge<IAnalyticsManager>::Get()) {
    if (rank == 1) {
      analytics->GameWinEvent(manager->currentMapIndex);
    } else {
      analytics->GameLoseEvent(manager->currentMapIndex);
    }
  }
}

void Controller::ResetPlayer() {
  // Controls stop first, so whatever they write to the fields reset further down is overwritten by
  // the fixed values there.
  for (const auto& control : controls) {
    if (auto* stoppable = dynamic_cast<IStopControl*>(control.Get())) stoppable->StopControl();
  }
  // This also ends GroundWait, FinishRoutine and HideDieFx, which is why the drive flag and the
  // death effect are put back by hand below.
  StopAllCoroutines();
  moveForceCoroutine = {};
  // Goes through all models, since a motion may belong to one that is no longer active.
  for (const auto& character : characters) {
    if (CharacterBase* model = character.Get()) {
      if (auto* motion = model->GetComponent<RootMotionManager>()) motion->StopMotion();
    }
  }
  ResetAnimation();
  DisableRankMarks();
  ResetVelocity();
  if (engine::Rigidbody* body = rigid.Get()) {
    body->SetRotation(engine::Quaternion::identity);
  } else {
    GetTransform()->SetRotation(engine::Quaternion::identity);
  }
  if (engine::Transform* model = ModelTransform()) {
    // Keeps only the world yaw, so a model at (20, 90, 5) ends at (0, 90, 0) and any tilt is
    // dropped.
    model->SetRotation(engine::Quaternion::Euler(0.0f, model->EulerAngles().y, 0.0f));
  }
  playerState = PlayerState::OnGround;
  // Must run before speedMultiplier is set to 1; the other way round it would divide that 1 by the
  // area's factor. It also takes the area's factor out of jumpPower, which nothing else in this
  // reset does.
  ResetAreaForce();
  if (CharacterBase* model = Model()) {
    model->SetStepState(false);
    model->SetSlideState(false);
  }
  if (engine::ParticleSystem* effect = dieFx.Get()) effect->GetGameObject()->SetActive(false);
  UpdatePlayerPosition();
  speedMultiplier = 1.0f;
  currentLapCount = 0;
  currentCoinCout = 0;
  isGamePlaying = false;
  rootMotionActive = false;
  moveForceDisabled = false;
  doubleJumped = false;
  wallDirectionUpdate = false;
  canInteraction = true;
}

void Controller::ResetAnimation() {
  SetAnimFloat(RacerAnimParameters::jumpType, 0.0f);
  for (std::string_view flag : resetFlags) SetAnimBool(flag, false);
  SetAnimTrigger("Finish");
}

void Controller::OnLapFinished(LevelFinish& levelFinish) {
  ++currentLapCount;
  // Listeners see the new count, and may end the race or reset the racer; isGamePlaying is
  // therefore read again before the teleport.
  LapFinishedEvent.Raise(this);
  GameManager* manager = GameManager::Instance();
  if (!isAIPlayer && manager && (manager->gameMode == GameMode::fixedLap || FirebaseController::ShowLapOnBR)) {
    if (IUiManagerNew* ui = Bridge<IUiManagerNew>::Get()) ui->SetLapCount(currentLapCount, manager->lapCount);
  }
  if (isGamePlaying && levelFinish.IsTeleportFinish()) {
    MoveTo(levelFinish.GetTeleportPosition());
    moveDirection = levelFinish.GetTeleportDirection();
  }
}

void Controller::FinishGame(bool isWinPlayer) { StartCoroutine(FinishRoutine(isWinPlayer)); }

engine::Routine Controller::FinishRoutine(bool isWinPlayer) {
  // Lets a racer in the air land before braking. The random times below make racers stop at
  // different moments.
  co_await engine::WaitUntil{[this] { return playerState == PlayerState::OnGround; }};
  co_await engine::WaitForSeconds{engine::Random::Range(0.1f, 0.3f)};
  float brakeLeft = engine::Random::Range(0.2f, 0.5f);
  // Braking ends early when the velocity no longer points along moveDirection. Each pass keeps 95
  // percent: 10 goes to 9.5, then to 9.025.
  while (brakeLeft > 0.0f && Vector3::Dot(Velocity().Normalized(), moveDirection.Normalized()) > 0.0f) {
    SetVelocity(Velocity() * 0.95f);
    brakeLeft -= engine::Time::DeltaTime();
    co_await engine::NextFrame{};
  }
  // The reset stops this routine too; the rest of this step still runs.
  ResetPlayer();
  if (!isWinPlayer) {
    SetAnimFloat("CryType", static_cast<float>(engine::Random::RangeInclusive(0, 1)));
    SetAnimTrigger("Cry");
  }
}

void Controller::FinishRace(bool winState) {
  if (winState) {
    IUiManagerNew* ui = Bridge<IUiManagerNew>::Get();
    if (IGamePlayUi* gamePlay = ui ? ui->gamePlayUi() : nullptr) {
      if (engine::GameObject* notice = gamePlay->eliminateGo.Get()) notice->SetActive(false);
    }
    ResetPlayer();
    IStoreManager* store = Bridge<IStoreManager>::Get();
    SetAnimFloat("DanceType", store ? static_cast<float>(store->AnimationInUse()) : 0.0f);
    SetAnimTrigger("Dance");
    // The turn lasts because the reset cleared isGamePlaying, so Update no longer turns the model
    // to moveDirection.
    if (engine::Transform* model = ModelTransform()) {
      model->SetRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    }
  } else {
    ResetPlayer();
  }
}

void Controller::Die() {
  // Has to come first: run later, it would stop HideDieFx and hide the effect just started.
  ResetPlayer();
  if (CharacterBase* model = Model()) model->GetGameObject()->SetActive(false);
  ShowNameLabel(false);
  if (engine::ParticleSystem* effect = dieFx.Get()) {
    effect->GetGameObject()->SetActive(true);
    effect->Play();
    StartCoroutine(HideDieFx());
  }
}

engine::Routine Controller::HideDieFx() {
  co_await engine::WaitForSeconds{2.0f};
  if (engine::ParticleSystem* effect = dieFx.Get()) effect->GetGameObject()->SetActive(false);
}

// ---------------------------------------------------------------------------------------------------------------
// Rank marks

bool Controller::ShowIndicator() const {
  GameManager* manager = GameManager::Instance();
  const bool bonus = manager && manager->isBonusMode;
  const bool record = manager && manager->isRecordMode;
  // A settings panel, when present, decides instead of FirebaseController, and record mode then
  // plays no part.
  if (SettingsManager* panel = SettingsManager::instance()) return panel->showIndicator && !bonus;
  return FirebaseController::IndicatorOn && !bonus && !record;
}

bool Controller::ShowEliminatedPlayer() const {
  if (SettingsManager* panel = SettingsManager::instance()) return panel->showEliminatePlayer;
  return FirebaseController::ShowEliminatePlayer;
}

void Controller::ShowRankMarks(bool crown, bool skull, bool rank) {
  if (CharacterBase* model = Model()) {
    model->SetCrownState(crown);
    model->SetSkullState(skull);
    model->SetRankState(rank);
  }
}

void Controller::SetCrown() { ShowRankMarks(true, false, false); }

void Controller::SetSkull() { ShowRankMarks(false, true, false); }

void Controller::DisableRankMarks() { ShowRankMarks(false, false, false); }

void Controller::SetRank(int rank) {
  ShowRankMarks(false, false, true);
  if (CharacterBase* model = Model()) model->UpdateRank(rank);
}

void Controller::UpdateRank(int rank) {
  if (!isGamePlaying) return;
  playerRank = rank;
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  const bool marks = ShowIndicator();
  if (manager->gameMode == GameMode::fixedLap) {
    // Fixed-lap races mark the leader only; the skull and the elimination notice belong to the
    // other modes.
    if (rank == 1 && marks) {
      SetCrown();
    } else {
      DisableRankMarks();
    }
    return;
  }
  const int live = manager->GetLivePlayerCount();
  // First place is tested before last, so a sole remaining racer gets the crown. With 5 live
  // racers, rank 5 gets the skull and ranks 2 to 4 get nothing.
  if (rank == 1 && marks) {
    SetCrown();
  } else if (rank == live && marks) {
    SetSkull();
  } else {
    DisableRankMarks();
  }
  // Independent of the marks: the notice follows its own setting, even when the indicator is off.
  if (rank == live && ShowEliminatedPlayer()) {
    if (IUiManagerNew* ui = Bridge<IUiManagerNew>::Get()) ui->SetEliminatePlayer(playerID, playerName, playerColor);
  }
}

Vector3 Controller::GetCamDirection() const {
  // Climbing gives the reverse of the move direction, and a pole stretches it to 1.5 times, so
  // callers cannot count on a result of length 1.
  if (playerState == PlayerState::ClimbingUp || playerState == PlayerState::ClimbingDown) return -moveDirection;
  if (playerState == PlayerState::OnPole) return moveDirection * 1.5f;
  return moveDirection;
}
