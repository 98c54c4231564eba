/*
 * Writes controller and template JSON under the platform's persistent data path, loads it through
 * Resources and follows the settings into live components. The template names its controller by
 * asset path, Instantiate builds an object from the template, and stepping then plays the
 * controller. The type registry and the resource root are global state, so the fixture sets them
 * before a test loads anything and resets them afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class AnimTemplateTest : public testing_support::EngineFixture {
 protected:
  AnimTemplateTest() {
    EngineTypes::Register(registry_);
    RegisterAnimTypes(registry_);
    TypeRegistry::SetCurrent(&registry_);
    root_ = std::filesystem::path(Platform().PersistentDataPath()) / "assets";
    Resources::SetRoot(root_);
  }
  ~AnimTemplateTest() override {
    Resources::ResetForTests();
    // The member registry_ is destroyed after this body, so the global pointer to it has to be
    // cleared here.
    TypeRegistry::SetCurrent(nullptr);
  }

  // Opening a stream does not create directories, so the parents are made first. The stream is a
  // temporary that closes at the end of the statement, which leaves the file complete for the next
  // load.
  void Write(const std::string& path, const std::string& content) {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path, std::ios::binary) << content;
  }

  TypeRegistry registry_;
  std::filesystem::path root_;
};

// Both tangents of rootMotionY equal its slope, (2 - 0) / (1 - 0) = 2, so the curve is a straight
// line and its middle gives 1. Its key times are fractions of the clip, not seconds: the clip
// lasts 0.5 s.
constexpr const char* doorController = R"({"$type":"AnimatorController","name":"Door",
  "parameters":[{"name":"Open","type":4}],
  "layers":[{"name":"Base Layer","states":[
    {"name":"Shut","length":1,"transitions":[{"destinationState":"Ajar","conditions":[{"mode":1,"parameter":"Open"}]}]},
    {"name":"Ajar","length":0.5,"loop":true,
     "rootMotionY":{"keys":[{"time":0,"value":0,"outTangent":2},{"time":1,"value":2,"inTangent":2}]}}]}]})";

constexpr const char* doorTemplate = R"({"$type":"Template","components":[
  {"type":"Animator","fields":{"controller":"Animators/Door","applyRootMotion":true,"keepStateOnDisable":true}},
  {"type":"ParticleSystem","fields":{"duration":2,"loop":false,"startLifetime":0.5,"playOnAwake":false}},
  {"type":"VideoPlayer","fields":{"url":"advert.mp4","isLooping":true,"playOnAwake":false}}]})";

TEST_F(AnimTemplateTest, TemplatesCarryControllersAndEffectSettingsIntoClones) {
  Write("Animators/Door.json", doorController);
  Write("Templates/Door.json", doorTemplate);
  auto door = Resources::Load<Template>("Templates/Door");
  ASSERT_TRUE(door);
  // The message reads front() only when the check fails, and then the log has at least one entry.
  ASSERT_EQ(Logs().Count(LogLevel::Error), 0u) << Logs().Entries().front().message;

  GameObject* clone = Instantiate(*door);
  auto* animator = clone->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_TRUE(animator->HasController());
  EXPECT_EQ(animator->Controller()->name, "Door");
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shut"));
  EXPECT_TRUE(animator->KeepStateOnDisable());
  animator->SetBool("Open", true);
  // One frame takes the transition and leaves Ajar at time zero, so the 15 frames below count from
  // the start of its loop.
  Step(1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Ajar"));
  Step(15);  // a quarter second of the half-second loop: half of its 2 units up, applied as root motion
  EXPECT_NEAR(clone->GetTransform()->Position().y, 1.0f, 1e-4f);

  auto* effect = clone->GetComponent<ParticleSystem>();
  EXPECT_FLOAT_EQ(effect->Duration(), 2.0f);
  EXPECT_FALSE(effect->Loop());
  EXPECT_FALSE(effect->PlayOnAwake());
  EXPECT_TRUE(effect->IsStopped());
  auto* video = clone->GetComponent<VideoPlayer>();
  EXPECT_EQ(video->Url(), "advert.mp4");
  EXPECT_TRUE(video->IsLooping());

  // A clone of a clone shares the controller asset.
  GameObject* second = Instantiate(clone);
  EXPECT_EQ(second->GetComponent<Animator>()->Controller(), animator->Controller());
}

TEST_F(AnimTemplateTest, ABrokenControllerAssetIsReportedWhenPlayed) {
  Write("Animators/Broken.json", R"({"$type":"AnimatorController","name":"Broken","layers":[{"name":"Base Layer",
    "states":[{"name":"A","transitions":[{"destinationState":"Nowhere","hasExitTime":true}]}]}]})");
  auto controller = Resources::Load<AnimatorController>("Animators/Broken");
  // Loading succeeds although the transition's destination does not exist; the error count below
  // covers the load and both SetController calls.
  ASSERT_TRUE(controller);
  Animator* animator = GameObject::Create("Thing")->AddComponent<Animator>();
  animator->SetController(controller);
  animator->SetController(controller);  // reported once per controller
  EXPECT_EQ(Logs().Count(LogLevel::Error), 1u);
  EXPECT_TRUE(Logs().Contains(LogLevel::Error, "unknown state 'Nowhere'"));
  Step(70);  // the broken transition is ignored
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
}

}  // namespace
}  // namespace engine
