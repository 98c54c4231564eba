/*
 * Checks the racers' figures from two sides. The first tests load the shipped characters, animator
 * controller and motions straight from the assets, with no race, and look for clashes between
 * them, such as a motion that moves a joint the figure lacks. The others run a whole race on
 * autopilot, drawn or headless, and look at the figures the view puts on the racers' models. Both
 * fixtures set the asset root before they load anything.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/common/GameTypes.h"
#include "app/common/RaceSession.h"
#include "app/common/RacerCharacter.h"
#include "app/common/RacerFigure.h"
#include "app/common/RacerView.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Rig.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "race/flow/GameManager.h"
#include "race/racer/CharacterBase.h"
#include "race/racer/Controller.h"
#include "support/EngineFixture.h"

namespace {

using leaprun_app::RacerCharacter;
using leaprun_app::RacerCharacters;
using leaprun_app::RacerFigure;

// Gives the asset tests a type registry and an asset root without building a scene. Both are
// global settings, so the destructor undoes them for the tests that follow.
class ShippedRacerAssetsTest : public testing_support::EngineFixture {
 protected:
  ShippedRacerAssetsTest() {
    leaprun_app::RegisterGameTypes(registry_);
    engine::TypeRegistry::SetCurrent(&registry_);
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
  }
  // The global registry pointer refers to a member of this fixture. The destructor's body runs
  // before the members are destroyed, so the pointer is cleared while the registry still exists;
  // the resources are reset earlier still, with the registry current.
  ~ShippedRacerAssetsTest() override {
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
  }

  engine::TypeRegistry registry_;
};

TEST_F(ShippedRacerAssetsTest, TheStoreSellsFourCharactersOfDistinctShapesOneToEachModel) {
  const auto all = engine::Resources::LoadChecked<RacerCharacters>("Racers/Characters/All");
  // gtest evaluates the streamed message only when the check fails, so front() isn't called on the
  // empty list of a valid asset.
  EXPECT_TRUE(all->Validate().empty()) << all->Validate().front();
  ASSERT_EQ(all->characters.size(), 4u);
  std::set<std::tuple<int, float, float, float, float>> silhouettes;
  for (const auto& character : all->characters) {
    EXPECT_EQ(all->FindByItemId(character->itemId), character.get()) << character->name;
    // A lookup can return just one object per id, so two characters sharing an id would make one
    // of them fail here. With the range check below, the four characters take the ids 0 to 3, one
    // each.
    EXPECT_EQ(all->FindByCharacterId(character->characterId), character.get()) << character->name;
    EXPECT_GE(character->characterId, 0);
    EXPECT_LT(character->characterId, 4) << "one of the racer's four models";
    // Packs two small numbers into one: head shape 2 with 3 accessories gives 23. The set drops
    // equal tuples, so its size falls below four as soon as two characters agree in all five
    // values.
    silhouettes.insert({static_cast<int>(character->headShape) * 10 + static_cast<int>(character->accessories.size()),
                        character->headSize.y, character->torsoSize.x, character->legLength, character->armLength});
  }
  EXPECT_EQ(silhouettes.size(), 4u) << "every character has a shape of its own";
  EXPECT_EQ(all->FindByItemId(-1), nullptr);
}

TEST_F(ShippedRacerAssetsTest, EveryStateOfTheRacerControllerMovesJointsTheFigureHas) {
  const auto controller = engine::Resources::LoadChecked<engine::AnimatorController>("Animators/Racer");
  ASSERT_TRUE(controller->Validate().empty()) << controller->Validate().front();
  // Walks the first layer from state to motion to joint track; at() throws if the controller has
  // no layer.
  for (const engine::AnimatorState& state : controller->layers.at(0).states) {
    EXPECT_FALSE(state.motions.empty()) << "state '" << state.name << "' shows no motion";
    for (const std::string& path : state.motions) {
      const auto motion = engine::Resources::LoadChecked<engine::AnimationClip>(path);
      EXPECT_TRUE(motion->Validate().empty()) << path << ": " << motion->Validate().front();
      for (const engine::JointTrack& track : motion->tracks) {
        EXPECT_TRUE(RacerFigure::IsJointName(track.joint)) << path << " moves the unknown joint " << track.joint;
      }
    }
  }
  // The store's dances are one motion each of the finish dance.
  for (const auto& state : controller->layers.at(0).states) {
    if (state.name == "Dance") {
      EXPECT_EQ(state.motionParameter, "DanceType");
    }
  }
}

/// The drawn race scene on the maps, built as the game builds it.
class DrawnRacersTest : public testing_support::EngineFixture {
 protected:
  // Called by the test instead of a constructor, because each test chooses whether the scene is
  // drawn. Being void, it may also use the fatal ASSERT checks.
  void Build(bool drawn) {
    session_ = std::make_unique<leaprun_app::RaceSession>();
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    std::string error;
    ASSERT_TRUE(session_->RegisterScene("Scenes/MapsRace", drawn, error)) << error;
    player_ = session_->StartRace(Engine(), /*autopilot=*/true, error);
    ASSERT_NE(player_, nullptr) << error;
    ASSERT_TRUE(Engine().RunUntil([] { return static_cast<bool>(GameManager::Instance()->currentLevel); }, 60 * 10))
        << "the matchmaking built the level";
    // Takes the race past its countdown, so the racers are already running when a test measures
    // them.
    Engine().RunSeconds(6.0);
  }
  void TearDown() override {
    session_.reset();
    EngineFixture::TearDown();
  }

  std::unique_ptr<leaprun_app::RaceSession> session_;
  // Not owned; Build sets it, and it is null until then.
  Controller* player_ = nullptr;
};

TEST_F(DrawnRacersTest, EveryRacerRunsAsItsCharactersFigureInItsOwnShirt) {
  Build(/*drawn=*/true);
  const auto* view = engine::Engine::Current().FindObjectOfType<leaprun_app::RacerView>();
  ASSERT_NE(view, nullptr);
  // Counts the racers that got through the checks, so the loop can't pass by skipping every slot.
  // At least two are needed, the player and one opponent.
  int dressed = 0;
  for (const auto& entry : GameManager::Instance()->players) {
    const Controller* racer = entry.Get();
    if (!racer || !racer->PlayerIsActive()) continue;
    const CharacterBase* model = racer->activeCharacter.Get();
    ASSERT_NE(model, nullptr);
    SCOPED_TRACE(racer->GetPlayerName());
    const engine::GameObject* figure = view->FigureOf(*model);
    ASSERT_NE(figure, nullptr);
    ++dressed;
    // The stand-in capsule and sphere are hidden; the torso wears the racer's skin material itself.
    EXPECT_FALSE(model->GetTransform()->Find("Body")->GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_FALSE(model->GetTransform()->Find("Head")->GetComponent<engine::MeshRenderer>()->Enabled());
    const engine::Transform* torso = figure->GetTransform()->Find("Hips/Spine/Torso");
    ASSERT_NE(torso, nullptr);
    // Compares pointers: the torso must share the racer's own material, so a later change to the
    // skin shows on the figure too.
    EXPECT_EQ(torso->GetComponent<engine::MeshRenderer>()->SharedMaterial(), racer->playerMaterial);
    EXPECT_EQ(model->GetComponent<engine::Rig>()->JointCount(), std::size(RacerFigure::jointNames));
  }
  EXPECT_GE(dressed, 2);

  // The run moves the player's feet against its body from frame to frame.
  const CharacterBase* model = player_->activeCharacter.Get();
  // Positions are taken relative to the body; otherwise running forward would move the feet even
  // if the legs stood still. The result relies on the limbs coming in the same order in both
  // calls, as the feet are compared by index.
  auto feet = [&] {
    const engine::Vector3 body = model->GetTransform()->Position();
    std::vector<engine::Vector3> at;
    for (const auto& [limb, position] : RacerFigure::LimbPositions(*model->GetTransform())) {
      if (limb == "LeftFoot" || limb == "RightFoot") at.push_back(position - body);
    }
    return at;
  };
  const std::vector<engine::Vector3> before = feet();
  Engine().RunFrames(10);
  const std::vector<engine::Vector3> after = feet();
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(after.size(), 2u);
  // Adds up both feet, so one that is planted for the moment doesn't fail the test: shifts of 0.01
  // and 0.06 give 0.07, which passes.
  EXPECT_GT((after[0] - before[0]).Magnitude() + (after[1] - before[1]).Magnitude(), 0.05f);

  // The view finds the models from their own list: the same ones, in the same order, as a scan of the scene.
  EXPECT_EQ(CharacterBase::EnabledModels(), Engine().FindObjectsOfType<CharacterBase>());
}

// Runs the same race with drawing off; the game has to get through matchmaking and into the run
// without a RacerView or a single Rig.
TEST_F(DrawnRacersTest, AHeadlessRaceBuildsNoFigures) {
  Build(/*drawn=*/false);
  EXPECT_EQ(engine::Engine::Current().FindObjectOfType<leaprun_app::RacerView>(), nullptr);
  EXPECT_TRUE(engine::Engine::Current().FindObjectsOfType<engine::Rig>().empty());
}

}  // namespace
