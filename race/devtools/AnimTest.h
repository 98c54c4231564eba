#pragma once

#include "engine/anim/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

/// A developer pose viewer: holds the first animator below it in its "Loop" state at `testTime` (0 to 1).
class AnimTest : public engine::Behaviour {
  ENGINE_TYPE(AnimTest)

  engine::ObjectRef<engine::Animator> anim;
  float testTime = 0.0f;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("testTime", testTime);
  }
  void Start() override { anim = GetComponentInChildren<engine::Animator>(); }
  void Update() override {
    if (engine::Animator* animator = anim.Get()) animator->Play("Loop", 0, testTime);
  }
};
