/*
 * Turns hint volumes into timed taps on the racer's `Controller`. Entering a volume runs
 * `EnterVolume`, which decides whether a tap is pending (`onUpdate`), how long to wait and whether
 * a second tap or a climbing series follows. `MyUpdate` then counts the wait down each frame and
 * calls `Jump`, and a double tap ends in `PlayerJump`, invoked later by name. Leaving the volume
 * cuts the wait short or ends the climb. `MyUpdate` also watches for a racer that stands still
 * with nothing pending and gives it a tap.
 */
#include "race/ai/AIPlayerNew.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/diagnostics/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "race/ai/TriggerInfo.h"
#include "race/flow/GameManager.h"
#include "race/racer/Controller.h"
#include "race/racer/RaceLayers.h"

using engine::Mathf;
using engine::Random;

namespace {

/// a + (b − a) × t, t clamped to [0, 1].
float L(float a, float b, float t) { return Mathf::Lerp(a, b, t); }

}  // namespace

void AIPlayerNew::Start() {
  player = GetComponent<Controller>();
  // The handler captures `this`, so the scoped subscription must not outlive the component;
  // `OnDestroy` resets it. The standing-still watch restarts here so that time spent waiting
  // before the start does not count towards a retry.
  gameStarted_ = GameManager::GameStartedEvent.SubscribeScoped([this](Level*) {
    ResetValues();
    stillTime_ = 0.0f;
    if (const Controller* racer = player.Get()) stillPosition_ = racer->GetTransform()->Position();
  });
  if (Controller* racer = player.Get()) racer->SetDoubleJump(false);
  isDebug = false;
}

void AIPlayerNew::OnDestroy() { gameStarted_.Reset(); }

void AIPlayerNew::SetAIHardnessLevel(int value) {
  if (value < 0 || value > 100) {
    engine::Log::Warning("limit exceeded: {}", value);
    value = Mathf::Clamp(value, 0, 100);
  }
  hardnessLevel = static_cast<float>(value);
}

void AIPlayerNew::ResetValues() {
  onUpdate = false;
  isClimbingUp = false;
  isDoubleJumpActive = false;
}

int AIPlayerNew::MapIndex() const {
  const GameManager* manager = GameManager::Instance();
  // With no manager the index is 0, which matches none of the per-map adjustments below.
  return manager ? manager->currentMapIndex.value : 0;
}

float AIPlayerNew::Easier() const { return std::min(hardnessLevel + 30.0f, 100.0f); }

float AIPlayerNew::GetClimbingDelay() const {
  float low = climbingDelayMinValue;
  float high = climbingDelayMaxValue;
  const int map = MapIndex();
  if (map == 21 || map == 22) {
    low *= 0.5f;
    high *= 0.5f;
  } else if (map == 19) {
    low *= 0.8f;
    high *= 0.8f;
  }
  const float h = hardnessLevel;
  // A harder racer draws nearer to `low`. With h = 40 and bounds 0 to 0.5, the ends are 0.5 × 0.6
  // = 0.3 and, for the eased 70, 0.5 × 0.3 = 0.15. At h = 100 both ends equal `low`.
  return Random::Range(L(low, high, (100.0f - h) / 100.0f), L(low, high, (100.0f - Easier()) / 100.0f));
}

float AIPlayerNew::GetNormalJumpDelay() const {
  float low = normalJumpDelayMinValue;
  float high = normalJumpDelayMaxValue;
  // On this map the default upper bound of 0.4 becomes 0.16 seconds. `GetSwingJumpDelay` uses the
  // same fields without this cut.
  if (MapIndex() == 24) {
    low *= 0.4f;
    high *= 0.4f;
  }
  const float h = hardnessLevel;
  return Random::Range(L(low, high, (100.0f - h) / 100.0f), L(low, high, (100.0f - Easier()) / 100.0f));
}

float AIPlayerNew::GetSwingJumpDelay() const {
  const float low = normalJumpDelayMinValue;
  const float high = normalJumpDelayMaxValue;
  const float h = hardnessLevel;
  return Random::Range(L(low, high, (100.0f - h) / 100.0f), L(low, high, (100.0f - Easier()) / 100.0f));
}

float AIPlayerNew::GetDoubleJumpDelay() const {
  float low = doubleJumpDelayMinValue;
  float high = doubleJumpDelayMaxValue;
  const int map = MapIndex();
  if (map == 18 || map == 26) {
    low += 0.5f;
    high += 0.5f;
  } else if (map == 29) {
    high += 0.3f;
  }
  const float h = hardnessLevel;
  // The weights run the other way from the other delays: a harder racer leaves a longer gap before
  // the second tap. With h = 40 and bounds 0.3 to 0.6, the draw lies between 0.42 and 0.51.
  return Random::Range(L(low, high, h / 100.0f), L(low, high, Easier() / 100.0f));
}

float AIPlayerNew::GetDoubleJumpFirstDelay() const {
  const float h = hardnessLevel;
  return Random::Range(L(0.0f, 0.1f, (100.0f - h) / 100.0f), L(0.0f, 0.1f, (100.0f - Easier()) / 100.0f));
}

float AIPlayerNew::GetMinimumNormalJumpDelay() const {
  const float h = hardnessLevel;
  return Random::Range(L(0.0f, 0.1f, (100.0f - h) / 100.0f), L(0.0f, 0.1f, (100.0f - std::min(h, 100.0f)) / 100.0f));
}

bool AIPlayerNew::IsUseDoubleJump(bool isOptional) const {
  // The forced case returns before any random draw, whatever the hardness.
  if (!isOptional && MapIndex() > 14) return true;
  return hardnessLevel >= static_cast<float>(Random::RangeInclusive(0, 100));
}

bool AIPlayerNew::CanBeTrapped() const {
  const Controller* racer = player.Get();
  // Only the racer's first lap, count 0, can lead to a trap. On that lap h = 40 loses to draws 41
  // to 99, which is 59 cases in 100.
  if (racer && racer->currentLapCount != 0) return false;
  return hardnessLevel < static_cast<float>(Random::RangeInclusive(0, 99));
}

bool AIPlayerNew::IsUsePerfectWay() const {
  // The draw spans -30 to 70, so a hardness of 70 or more always passes. With h = 40, 71 of the
  // 101 draws pass.
  return hardnessLevel >= static_cast<float>(Random::RangeInclusive(0, 100) - 30);
}

bool AIPlayerNew::UseOptionalWay() const { return hardnessLevel < static_cast<float>(Random::RangeInclusive(0, 100)); }

void AIPlayerNew::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* volume = other->GetGameObject();
  if (volume->Layer() != RaceLayers::aiTrigger) return;
  EnterVolume(*volume, other->GetComponent<TriggerInfo>());
}

void AIPlayerNew::EnterVolume(engine::GameObject& volume, const TriggerInfo* info) {
  isPerfectClimbingUp = false;
  lastEnteredTriggerGo = &volume;
  if (isDebug) engine::Log::Info("on trigger enter: {}", volume.Name());

  // A volume without a record asks for a plain tap at the next `MyUpdate`, with no hardness draw.
  if (!info) {
    reactionFreezeTime = 0.0f;
    onUpdate = true;
    return;
  }

  const float h = hardnessLevel;
  if (info->isSwing) {
    const float now = engine::Time::CurrentTime();
    const auto entry = triggersEntered.find(info->GetInstanceID());
    // A racer still riding a swing when it meets the release volume again was not taken off by its last tap (it
    // went while the racer was not yet riding): it taps again rather than ride for as long as it keeps coming back.
    const Controller* racer = player.Get();
    // Requiring `!onUpdate` keeps a tap that is already waiting from having its delay drawn again.
    const bool stillRiding = racer && racer->playerState == PlayerState::OnSwing && !onUpdate;
    if (entry == triggersEntered.end() || now - entry->second > swingRepeatTime || stillRiding) {
      onUpdate = true;
      reactionFreezeTime = GetSwingJumpDelay();
    }
    // Every entry refreshes the time, even one that scheduled nothing, so the window slides.
    // Entries at 100, 105 and 114 seconds give a tap only at 100, unless the racer is still
    // riding.
    triggersEntered[info->GetInstanceID()] = now;
    return;
  }

  // The steps below run in order and later ones override earlier ones, so moving one changes the
  // outcome. This first draw makes harder racers skip optional volumes more often.
  onUpdate = !info->isOptional || h < static_cast<float>(Random::RangeInclusive(0, 100));
  bool bestWay = false;
  if (info->isBestWay) {
    onUpdate = h >= static_cast<float>(Random::RangeInclusive(0, 100) - 30);
    bestWay = true;
  }
  // Without this flag the wait keeps its earlier value unless a later step sets it.
  if (info->isDelayedJump) reactionFreezeTime = GetNormalJumpDelay();
  isClimbingUp = info->isClimbingUp;
  if (info->isDoubleJump && IsUseDoubleJump(info->isOptional)) {
    reactionFreezeTime = info->suddenFirstJumpWhenDoubleJump ? Random::Range(0.0f, 0.05f) : GetDoubleJumpFirstDelay();
    onUpdate = true;
    isDoubleJumpActive = true;
  } else {
    isDoubleJumpActive = false;
  }
  // On a best-way volume the second tap is kept even when `IsUseDoubleJump` refused it; whether to
  // tap at all still rests on `onUpdate`.
  if (bestWay && info->isDoubleJump) isDoubleJumpActive = true;
  if (isClimbingUp) {
    climbingReactionFreezeTime = GetClimbingDelay();
    if (info->isPerfectClimbingUp) {
      climbingReactionFreezeTime = 0.0f;
      isPerfectClimbingUp = true;
    }
  }
  // An optional double jump that was refused becomes a single tap rather than none.
  if (info->isDoubleJump && !isDoubleJumpActive && info->isOptional) onUpdate = true;
  // A trap has the last word on whether to tap and discards the decisions above.
  if (info->isTrap) onUpdate = CanBeTrapped();
  if (onUpdate && info->isMinDelayed) reactionFreezeTime = GetMinimumNormalJumpDelay();
}

void AIPlayerNew::OnTriggerExit(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* volume = other->GetGameObject();
  if (isDebug) engine::Log::Info("on trigger exit: {}", volume->Name());
  // Volumes can overlap. If the racer enters B before leaving A, the exit from A must not disturb
  // the plan made for B.
  if (volume->Layer() != RaceLayers::aiTrigger || lastEnteredTriggerGo.Get() != volume) return;
  // A single tap still waiting is not dropped but falls due at the next `MyUpdate`; a climbing
  // series is cancelled instead.
  reactionFreezeTime = 0.0f;
  if (isClimbingUp) onUpdate = false;
  isClimbingUp = false;
  if (isDebug) engine::Log::Info("on trigger exit: {}", volume->Name());
}

void AIPlayerNew::WatchStandingStill(const Controller& racer, float deltaTime) {
  const engine::Vector3 position = racer.GetTransform()->Position();
  // The distance is taken from the stored spot, not from the last frame, so slow movement adds up
  // until it passes the limit.
  if (racer.playerState != PlayerState::OnGround || onUpdate ||
      engine::Vector3::Distance(position, stillPosition_) > stillDistance) {
    stillPosition_ = position;
    stillTime_ = 0.0f;
    return;
  }
  stillTime_ += deltaTime;
  if (stillTime_ < stillRetryTime) return;
  stillTime_ = 0.0f;
  reactionFreezeTime = 0.0f;
  onUpdate = true;
}

void AIPlayerNew::MyUpdate() {
  Controller* racer = player.Get();
  if (!racer) return;
  const float dt = engine::Time::DeltaTime();
  // This runs before the `onUpdate` test so that a retry it requests can be tapped in the same
  // frame.
  WatchStandingStill(*racer, dt);
  if (!onUpdate) return;
  reactionFreezeTime -= dt;
  if (reactionFreezeTime > 0.0f) return;

  if (isClimbingUp) {
    // The climbing wait runs only while the racer is able to jump, so time in which a tap would be
    // refused does not use it up.
    if (racer->CanJump()) climbingReactionFreezeTime -= dt;
    if (climbingReactionFreezeTime <= 0.0f && racer->Jump()) {
      reactionFreezeTime = 0.03f;
      climbingReactionFreezeTime = isPerfectClimbingUp ? 0.0f : GetClimbingDelay();
    }
    return;
  }

  // A refused jump leaves `onUpdate` set and the wait expired, so the tap is tried again each
  // frame until it is accepted.
  if (racer->Jump()) {
    if (isDoubleJumpActive) {
      racer->SetDoubleJump(true);
      // The string must match the key in `Invokables`, which maps it to the method.
      Invoke("PlayerJump", GetDoubleJumpDelay());
    }
    onUpdate = false;
  }
}

void AIPlayerNew::PlayerJump() {
  Controller* racer = player.Get();
  if (!racer) return;
  // The second tap comes before the flag is cleared, so the double-jump setting is still on while
  // `Jump` runs.
  racer->Jump();
  racer->SetDoubleJump(false);
}
