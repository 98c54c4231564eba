#pragma once

#include <map>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceId.h"
#include "engine/core/InvokeTable.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/math/Vector3.h"

class Controller;
class TriggerInfo;

/// The brain of a computer racer: its presence on a racer object makes the racer a computer racer. It only decides
/// when to tap, from the hint volumes (AI-trigger layer, optionally with a `TriggerInfo`) it enters: whether, after
/// what delay, and whether as a double tap or a series of climbing taps. Every decision that can go wrong is drawn
/// from the engine's random service and scaled by the hardness h (0..100): a harder racer makes fewer wrong taps
/// and reacts sooner. Delays are in seconds.
class AIPlayerNew : public engine::Behaviour {
  ENGINE_TYPE(AIPlayerNew)

  /// Seconds within which a swing volume entered again schedules no new tap, unless the racer is still riding a
  /// swing with no tap pending.
  static constexpr float swingRepeatTime = 10.0f;
  /// Seconds a racer may stand blocked on the ground with no tap pending before the brain taps once more, as a
  /// volume without a record would ask: a tap missed in front of a wall, with no volume left to enter, never leaves
  /// the racer standing for the rest of the race.
  static constexpr float stillRetryTime = 1.0f;
  /// How far (units) a racer must move for it to count as moving again.
  static constexpr float stillDistance = 0.25f;

  engine::ObjectRef<Controller> player;
  /// Hardness 0 to 100.
  float hardnessLevel = 0.0f;
  /// A tap is pending.
  bool onUpdate = false;
  /// Time left before the pending tap.
  float reactionFreezeTime = 0.0f;
  /// Time left before the next climbing tap.
  float climbingReactionFreezeTime = 0.0f;
  /// The current volume asks for a series of climbing taps.
  bool isClimbingUp = false;
  bool isPerfectClimbingUp = false;
  /// The pending tap is followed by a second one.
  bool isDoubleJumpActive = false;
  engine::ObjectRef<engine::GameObject> lastEnteredTriggerGo;
  /// Per swing volume (by instance id), the game time of the racer's last entry.
  std::map<engine::InstanceId, float> triggersEntered;
  bool isDebug = false;
  float climbingDelayMinValue = 0.0f;
  float climbingDelayMaxValue = 0.5f;
  float normalJumpDelayMinValue = 0.0f;
  float normalJumpDelayMaxValue = 0.4f;
  float doubleJumpDelayMinValue = 0.3f;
  float doubleJumpDelayMaxValue = 0.6f;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("climbingDelayMinValue", climbingDelayMinValue);
    visitor.Field("climbingDelayMaxValue", climbingDelayMaxValue);
    visitor.Field("normalJumpDelayMinValue", normalJumpDelayMinValue);
    visitor.Field("normalJumpDelayMaxValue", normalJumpDelayMaxValue);
    visitor.Field("doubleJumpDelayMinValue", doubleJumpDelayMinValue);
    visitor.Field("doubleJumpDelayMaxValue", doubleJumpDelayMaxValue);
  }
  const engine::InvokeTable& Invokables() const override {
    static const engine::InvokeTable table =
        engine::InvokeTable::Of<AIPlayerNew>({{"PlayerJump", &AIPlayerNew::PlayerJump}});
    return table;
  }
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  /// Stores the hardness; a value outside 0..100 logs "limit exceeded: " with the value and is clamped.
  void SetAIHardnessLevel(int value);
  float GetHardnessLevel() const { return hardnessLevel; }
  /// The per-frame decision; the racer's controller calls it after its state update while the racer races.
  virtual void MyUpdate();
  /// The second tap of a double jump, called by name after the gap delay.
  void PlayerJump();

  // The delay family: each a uniform draw between two interpolations of its bounds by hardness.
  float GetClimbingDelay() const;
  float GetNormalJumpDelay() const;
  float GetSwingJumpDelay() const;
  float GetDoubleJumpDelay() const;
  float GetDoubleJumpFirstDelay() const;
  float GetMinimumNormalJumpDelay() const;
  /// A non-optional volume on a map index above 14 always double-taps; otherwise with probability ~ h/100.
  bool IsUseDoubleJump(bool isOptional) const;
  /// Never after the first lap; otherwise with probability ~ (99 − h)/100.
  bool CanBeTrapped() const;

  void ResetValues();
  void SetReactionTime() { reactionFreezeTime = 0.1f; }
  bool IsUsePerfectWay() const;
  bool UseOptionalWay() const;

 private:
  void EnterVolume(engine::GameObject& volume, const TriggerInfo* info);
  /// Counts the time the racer stands blocked on the ground and, past `stillRetryTime`, makes a tap pending.
  void WatchStandingStill(const Controller& racer, float deltaTime);
  int MapIndex() const;
  /// min(h + 30, 100).
  float Easier() const;

  engine::ScopedSubscription gameStarted_;
  /// Where the racer stood when it last counted as moving, and for how long it has stood there since.
  engine::Vector3 stillPosition_;
  float stillTime_ = 0.0f;
};
