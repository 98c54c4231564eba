/*
 * Drives the race camera through placement, fly-in, following and win close-up, which share the
 * transform and the `followPlayer` flag. `LateUpdate` moves the camera only while that flag is
 * set; `SetCamera` and `WinCam` clear it, and the end of `AnimateCamera` sets it. `SetCamera` has
 * to run before `AnimateCamera`, because the fly-in travels a fixed distance from wherever the
 * camera stands. The close-up coroutine has no end of its own and runs until `SetCamera` or
 * another `WinCam` stops it.
 */
#include "race/camera/CameraFollower.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "packages/tween/Tweens.h"
#include "race/racer/Controller.h"
#include "race/tuning/FirebaseController.h"

using engine::Vector3;

namespace {
const Vector3 worldForward = Vector3::forward;
const Vector3 worldUp = Vector3::up;
}  // namespace

CameraFollower* CameraFollower::FindOnMainCamera() {
  engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
  return camera ? camera->GetComponent<CameraFollower>() : nullptr;
}

void CameraFollower::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("player", player);
  visitor.Field("speed", speed);
  visitor.Field("zDistance", zDistance);
  visitor.Field("height", height);
  visitor.Field("moveDistance", moveDistance);
  visitor.Field("snapDistance", snapDistance);
  visitor.Field("snapSpeed", snapSpeed);
}

void CameraFollower::Start() {
  followPlayer = false;
  camDefultEuler = GetTransform()->EulerAngles();
}

// Without a racer the target is the camera's own position, so a caller moving towards it stays
// put.
Vector3 CameraFollower::FollowTarget() const {
  const Controller* racer = player.Get();
  if (!racer) return GetTransform()->Position();
  return Framing().FollowPosition(racer->GetTransform()->Position(), racer->GetCamDirection(),
                                  racer->GetState() != PlayerState::OnAirBoots);
}

// The distance includes the framing itself: 30 m back and 5 m up is already about 30.4 m without
// lag, so `snapDistance` has to stay above that for the normal smoothing to apply. With `speed`
// 0.2, a multiplier of 1 gives 0.2 s, 2.5 gives 0.08 raised to 0.1, and 0.5 gives 0.4 cut to 0.3.
float CameraFollower::SmoothTime(float distance) const {
  if (distance >= snapDistance) return snapSpeed;
  const Controller* racer = player.Get();
  const float multiplier = racer ? racer->GetSpeedMultiplier() : 1.0f;
  return engine::Mathf::Clamp(speed * (1.0f / multiplier), 0.1f, 0.3f);
}

void CameraFollower::LateUpdate() {
  if (!followPlayer) return;
  Controller* racer = player.Get();
  if (!racer) return;
  engine::Transform* transform = GetTransform();
  const float distance = Vector3::Distance(transform->Position(), racer->GetTransform()->Position());
  offset = Framing().Offset();
  const Vector3 target = FollowTarget();
  // `SmoothDamp` reads and updates `velocity`, so the same field must be passed every frame;
  // infinity leaves the camera's speed uncapped.
  transform->SetPosition(Vector3::SmoothDamp(transform->Position(), target, velocity, SmoothTime(distance),
                                             engine::Mathf::Infinity, engine::Time::DeltaTime()));
}

void CameraFollower::SetCamera() {
  followPlayer = false;
  // A close-up left running would keep pulling the camera towards the last winner.
  if (finishFx_) StopCoroutine(finishFx_);
  finishFx_ = {};
  offset = Framing().Offset();
  const Controller* racer = player.Get();
  const Vector3 target = racer ? Framing().FollowPosition(racer->GetTransform()->Position(), racer->GetCamDirection())
                               : GetTransform()->Position();
  engine::Transform* transform = GetTransform();
  transform->SetEulerAngles(camDefultEuler);
  // The fly-in later adds the same distance back: a follow position at z -30 starts at z -60.
  transform->SetPosition(FirebaseController::CameraTween ? target - Vector3(0.0f, 0.0f, flyInDistance) : target);
}

void CameraFollower::AnimateCamera() {
  if (!FirebaseController::CameraTween) {
    followPlayer = true;
    return;
  }
  followPlayer = false;
  engine::Transform* transform = GetTransform();
  const Vector3 start = transform->Position();
  engine::ObjectRef<CameraFollower> self = this;
  flyIn_ = packages::tween::Tweens::CreateSequence();
  // Moving to the position it already has serves as the hold; the real move follows it.
  flyIn_.Append(packages::tween::Tweens::Move(transform, start, flyInHold))
      .Append(packages::tween::Tweens::Move(transform, start + Vector3(0.0f, 0.0f, flyInDistance), flyInMove));
  flyIn_.SetLink(GetGameObject());
  // The weak reference lets a completion that finds the follower gone do nothing.
  flyIn_.OnComplete([self] {
    if (CameraFollower* follower = self.Get()) follower->followPlayer = true;
  });
}

void CameraFollower::WinCam(Controller* winner) {
  if (!winner) return;
  offset = -worldForward * 12.0f + worldUp * 3.0f;
  // A winner at (10, 2, 0) with camera direction (1, 0, 0) gives the target (11, 5, -12).
  const Vector3 target = winner->GetTransform()->Position() + offset + winner->GetCamDirection() * 1.0f;
  if (finishFx_) StopCoroutine(finishFx_);
  finishFx_ = StartCoroutine(FinishFx(target));
  followPlayer = false;
}

// Each frame covers a share of the remaining distance, 1/30 at 60 frames per second, so the
// approach slows as it nears the target.
engine::Routine CameraFollower::FinishFx(Vector3 target) {
  while (true) {
    engine::Transform* transform = GetTransform();
    transform->SetPosition(Vector3::Lerp(transform->Position(), target, 2.0f * engine::Time::DeltaTime()));
    co_await engine::WaitForEndOfFrame{};
  }
}
