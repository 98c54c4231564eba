/*
 * Carries a racer through a swing ride by writing its position from a coroutine once per rendered
 * frame. StartSwing copies the seat's exit values, switches the racer to its swing state and
 * starts one of two routines, whose handle stays in riding_ so that an exit or a new ride can stop
 * it. StopControl just ends the ride, while ExitSwing also puts the racer back in the air under
 * the stored gravity.
 */
#include "race/obstacles/SwingControl.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "race/obstacles/Swing.h"
#include "race/obstacles/SwingRotate.h"
#include "race/racer/Controller.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Positive degrees turn counterclockwise in the race plane: 90 takes (-0.3, -0.5, 0) to (0.5,
// -0.3, 0).
Vector3 TurnedAboutDepth(const Vector3& offset, float degrees) {
  return Quaternion::Euler(0.0f, 0.0f, degrees) * offset;
}

void SetRacerRotation(Controller& racer, const Quaternion& rotation) {
  if (engine::Rigidbody* body = racer.GetRigidbody()) {
    body->SetRotation(rotation);
  } else {
    racer.GetTransform()->SetRotation(rotation);
  }
}

}  // namespace

void SwingControl::Awake() { control = GetComponent<Controller>(); }

// Clearing the handle makes a second call harmless, since there is then nothing left to stop.
void SwingControl::StopRiding() {
  if (riding_) StopCoroutine(riding_);
  riding_ = {};
}

// The player state and the "OnSwing" animation flag stay as they are; ExitSwing is what changes
// those.
void SwingControl::StopControl() {
  swingFinished = true;
  StopRiding();
  if (Controller* racer = control.Get()) SetRacerRotation(*racer, Quaternion::identity);
}

void SwingControl::StartSwing(Swing* swing) {
  Controller* racer = control.Get();
  if (!racer || !swing || !racer->canInteraction) return;
  // Refusing the seat just left keeps a racer that is still inside its volume from being taken
  // again straight after a tap.
  if (racer->GetLastPlatform() == swing) return;

  exitForce = swing->GetExitForce();
  exitGravity = swing->GetExitGravity();
  racer->ResetAreaForce();
  racer->ResetVelocity();
  racer->playerState = PlayerState::OnSwing;
  racer->doubleJumped = false;
  racer->SetAnimBool("OnSwing", true);
  racer->SetLastPlatform(swing);

  // The old routine has to stop first, or two of them would place the racer in the same frame.
  StopRiding();
  riding_ = StartCoroutine(useNewAnimation ? TimedSpin(swing, false) : Spin(swing));
}

void SwingControl::StartMirroredSpin(Swing* swing) {
  StopRiding();
  riding_ = StartCoroutine(TimedSpin(swing, true));
}

// A racer straight below the seat gets a tilt of 0 and hangs upright.
void SwingControl::Place(const Vector3& position, const Vector3& seatPosition) {
  Controller* racer = control.Get();
  if (!racer) return;
  racer->MoveTo(position);
  // The head points at the seat, tilted only in the race plane.
  const float tilt = Quaternion::FromToRotation(Vector3::up, seatPosition - position).EulerAngles().z;
  SetRacerRotation(*racer, Quaternion::Euler(0.0f, 0.0f, tilt));
}

void SwingControl::UpdatePosition(float angle, Swing* swing, int direction) {
  if (!swing) return;
  const Vector3 seat = swing->GetTransform()->Position();
  Place(seat + TurnedAboutDepth(swingSpinOffset, static_cast<float>(direction) * angle), seat);
}

Vector3 SwingControl::GetSwingPosition(Swing* swing) const {
  if (!swing) return Vector3::zero;
  const Vector3 seat = swing->GetTransform()->Position();
  return {seat.x, seat.y, 0.0f};
}

engine::Routine SwingControl::Spin(engine::ObjectRef<Swing> swing) {
  // StopControl leaves this flag true, which would end both loops below before their first step.
  swingFinished = false;
  float angle = 10.0f;
  const float angleCurve = 5.0f;
  float timer = 0.75f;

  // Approach: ease onto the circle for 0.75 s.
  while (swing && !swingFinished) {
    const Vector3 seat = swing->GetTransform()->Position();
    const Vector3 target = seat + TurnedAboutDepth(swingSpeedDefult, angle);
    Controller* racer = control.Get();
    if (!racer) co_return;
    // The factor depends on the frame time: at 1/60 s it is 0.5 and halves the remaining distance,
    // at 1/30 s it is 1 and lands on the target.
    const Vector3 eased = Vector3::Lerp(racer->GetTransform()->Position(), target, engine::Time::DeltaTime() * 30.0f);
    Place(eased, seat);
    angle += angleCurve;
    timer -= engine::Time::DeltaTime();
    co_await engine::WaitForEndOfFrame{};
    // Tested after the placement, so even a very long first frame gives one eased step. The angle
    // carries over into the circling loop, which therefore continues without a jump.
    if (!(timer > 0.0f)) break;
  }
  // Circling, 5 degrees per rendered frame, until a tap or a stop.
  while (swing && !swingFinished) {
    const Vector3 seat = swing->GetTransform()->Position();
    Place(seat + TurnedAboutDepth(swingSpeedDefult, angle), seat);
    angle += angleCurve;
    co_await engine::WaitForEndOfFrame{};
  }
}

engine::Routine SwingControl::TimedSpin(engine::ObjectRef<Swing> swing, bool mirrored) {
  Controller* racer = control.Get();
  SwingRotate* arm = swing ? swing->Rotator() : nullptr;
  if (!racer || !arm) co_return;

  racer->SetAnimRotation(mirrored ? Vector3(-14.0f, -90.0f, 0.0f) : Vector3(-22.0f, 90.0f, 0.0f));
  swingFinished = false;
  const Vector3 toSeat = swing->GetTransform()->Position() - racer->GetTransform()->Position();
  const float startAngle = Quaternion::LookRotation(toSeat, -Vector3::forward).EulerAngles().y;
  SwingStopData stopData = arm->CalculateStopTime();
  // Written as a negated comparison so that a NaN time also takes the fallback.
  if (!(stopData.stopTime >= 0.0f)) {
    engine::Log::Warning("swing '{}': no arrival time, riding the classic spin", swing->GetGameObject()->Name());
    co_await engine::WaitForEndOfFrame{};
    // Replacing the handle lets StopRiding reach the classic spin instead of this routine, which
    // is about to finish.
    riding_ = StartCoroutine(Spin(swing));
    co_return;
  }
  if (!mirrored) engine::Log::Info("{}", SwingRotate::NormalizeAngle(stopData.stopAngle));

  // Turn needed from the start angle to the release pose, brought into one forward turn. With a
  // stop angle of 60 the reach is 120: a start at 90 leaves 30 degrees, a start at 270 gives -150
  // and so 210.
  const float reach = 180.0f - std::fabs(SwingRotate::NormalizeAngle(stopData.stopAngle));
  float totalTurnAngle2 = reach - startAngle;
  if (startAngle > reach) totalTurnAngle2 += 360.0f;
  totalTurnAngle2 = std::fmod(totalTurnAngle2, 360.0f);

  // A zero stop time counts as too fast: the racer waits for the next arrival.
  bool test = false;
  // The zero test comes first and so guards the division. For 210 degrees in 2 s the rate is 105,
  // above the limit; one more period of about 2.67 s brings it down to 45.
  if (!(stopData.stopTime > 0.0f) || totalTurnAngle2 / stopData.stopTime > maxSpinSpeed) {
    test = true;
    stopData.stopTime += stopData.fullTurnTime;
  }

  const float direction = mirrored ? -1.0f : 1.0f;
  float timer = 0.0f;
  float turnAngle = startAngle;
  while (swing && !swingFinished && timer < stopData.stopTime) {
    // Fetched again after each wait, because the racer may have gone in the meantime.
    Controller* current = control.Get();
    if (!current) co_return;
    // Maps the arm's position from -1..1 to an animation time of 0..1, so an arm hanging straight
    // down gives 0.5.
    const float pose = (arm->GetSwingPosition() + 1.0f) * 0.5f;
    if (mirrored) {
      current->SetAnimPlay("Swing Loop", 0, test ? 1.0f - pose : 1.0f);
    } else {
      current->SetAnimPlay("Swing Loop", 0, test ? pose : 0.0f);
    }
    UpdatePosition(turnAngle, swing.Get(), static_cast<int>(direction));
    // The quotient is defined because the loop is entered only with a stop time above the timer,
    // which starts at 0. The new angle is used in the next frame, so the first placement is at
    // startAngle.
    turnAngle = startAngle + spinCurve.Evaluate(timer / stopData.stopTime) * totalTurnAngle2;
    timer += engine::Time::DeltaTime();
    co_await engine::WaitForEndOfFrame{};
  }

  // Hanging from the seat, posed by the arm, until a tap or a stop.
  const Vector3 loopOffset = mirrored ? LeftswingLoopOffset : swingLoopOffset;
  const Vector3 extraOffset = mirrored ? LeftmoveOffset : moveOffset;
  while (swing && !swingFinished) {
    Controller* current = control.Get();
    if (!current) co_return;
    float hang = (arm->GetSwingPosition() + 1.0f) * 0.5f;
    if (mirrored) hang = 1.0f - hang;
    // With the default offsets and a hang of 0.5 the racer sits at (-0.06, -1.88) from the seat.
    // Rotation is not written here and stays as the spin left it.
    current->MoveTo(swing->GetTransform()->Position() + loopOffset + extraOffset * hang);
    current->SetAnimPlay("Swing Loop", 0, hang);
    co_await engine::WaitForEndOfFrame{};
  }
}

// The routine is stopped before anything is reset, so it cannot move or tilt the racer again.
// Depth returns to 0 and the tilt is removed because the ride may have changed both.
void SwingControl::ExitSwing() {
  StopRiding();
  Controller* racer = control.Get();
  if (!racer) return;
  Vector3 position = racer->GetTransform()->Position();
  position.z = 0.0f;
  racer->MoveTo(position);
  SetRacerRotation(*racer, Quaternion::identity);
  racer->SetAnimBool("OnSwing", false);
  racer->playerState = PlayerState::OnAir;
  racer->DisableMoveForce(exitGravity);
}
