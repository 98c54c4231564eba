/*
 * Drives particle effects frame by frame, 60 steps to the second, and checks when emission ends,
 * when the last particles die and how play state passes from parent to child. MakeEffect builds an
 * effect that starts on activation; the tests then mix Step with Play, Stop and Pause and read the
 * state back.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class ParticleSystemTest : public testing_support::EngineFixture {
 protected:
  ParticleSystem* MakeEffect(float duration, bool loop, float lifetime, Transform* parent = nullptr) {
    GameObject* object = GameObject::Create("Effect", parent);
    // Kept inactive while it is set up, so that play on activation starts with the given duration,
    // loop and lifetime rather than the defaults.
    object->SetActive(false);
    ParticleSystem* effect = object->AddComponent<ParticleSystem>();
    effect->SetDuration(duration);
    effect->SetLoop(loop);
    effect->SetStartLifetime(lifetime);
    object->SetActive(true);
    return effect;
  }
};

TEST_F(ParticleSystemTest, AOneShotEmitsForItsDurationAndLivesOnWhileParticlesRemain) {
  ParticleSystem* effect = MakeEffect(1.0f, false, 0.5f);
  EXPECT_TRUE(effect->IsPlaying());  // played on activation
  Step(30);
  EXPECT_TRUE(effect->IsEmitting());
  EXPECT_NEAR(effect->Time(), 0.5f, 1e-4f);
  Step(30);
  EXPECT_FALSE(effect->IsEmitting());
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_TRUE(effect->IsAlive());
  Step(30);
  EXPECT_TRUE(effect->IsStopped());
  EXPECT_FALSE(effect->IsAlive());
  effect->Play();  // a finished effect plays again from the start
  EXPECT_TRUE(effect->IsEmitting());
  EXPECT_FLOAT_EQ(effect->Time(), 0.0f);
}

TEST_F(ParticleSystemTest, StopLetsParticlesDieOutUnlessCleared) {
  ParticleSystem* looping = MakeEffect(1.0f, true, 0.25f);
  Step(100);
  EXPECT_TRUE(looping->IsPlaying());
  looping->Stop();
  EXPECT_FALSE(looping->IsPlaying());
  EXPECT_TRUE(looping->IsStopped());
  EXPECT_TRUE(looping->IsAlive());
  // A lifetime of 0.25 s is 15 frames: the particles emitted last are still there after 14 and
  // gone after 15.
  Step(14);
  EXPECT_TRUE(looping->IsAlive());
  Step(1);
  EXPECT_FALSE(looping->IsAlive());

  looping->Play();
  Step(10);
  looping->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(looping->IsAlive());

  looping->Play();
  Step(10);
  looping->Pause();
  Step(30);
  EXPECT_TRUE(looping->IsPaused());
  EXPECT_NEAR(looping->Time(), 10.0f / 60.0f, 1e-4f);
  looping->Play();
  EXPECT_TRUE(looping->IsPlaying());
}

TEST_F(ParticleSystemTest, ChildrenFollowTheirParentAndDeactivationClears) {
  ParticleSystem* parent = MakeEffect(1.0f, false, 0.0f);
  ParticleSystem* child = MakeEffect(2.0f, false, 0.0f, parent->GetTransform());
  // Both began playing on activation, so they are stopped first; otherwise the child's playing
  // would not show that the parent's Play started it.
  parent->Stop();
  child->Stop();
  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  Step(61);
  EXPECT_FALSE(parent->IsAlive(false));
  EXPECT_TRUE(parent->IsAlive());  // the child still emits
  parent->Stop();
  EXPECT_FALSE(parent->IsAlive());

  // With its own play on awake off, the child stays stopped although the parent restarts:
  // activation does not pass down as Play does.
  child->SetPlayOnAwake(false);
  parent->GetGameObject()->SetActive(false);
  EXPECT_FALSE(parent->IsAlive());
  parent->GetGameObject()->SetActive(true);
  EXPECT_TRUE(parent->IsPlaying());
  EXPECT_TRUE(child->IsStopped());
}

}  // namespace
}  // namespace engine
