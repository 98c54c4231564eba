/*
 * Runs a real race of the maps scene with drawing switched on and checks what the views make of
 * the game's state: track materials, sky backdrops, crowns and skulls, name labels and skins. The
 * fixture registers the scene, then a test starts the race, either through Start, which runs past
 * the countdown, or by its own StartRace call when it has to look during the countdown. Game state
 * is reached through the managers' static instances and compared with the drawn objects. Materials
 * are compared by pointer, so an equal copy would fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/common/RaceSession.h"
#include "app/common/RaceView.h"
#include "app/common/SkyView.h"
#include "engine/assets/Resources.h"
#include "engine/canvas/WorldText.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "race/ai/AiSkinManager.h"
#include "race/flow/GameManager.h"
#include "race/racer/CharacterBase.h"
#include "race/racer/Controller.h"
#include "race/themes/ThemeManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Material;

/// The drawn race scene on the maps, built as the game builds it, up to the start of its race.
class DrawnRaceTest : public testing_support::EngineFixture {
 protected:
  // The scene is registered here but no race is started, so a test can pick its own way in. The
  // asset root is set before the registration. A failure is reported with EXPECT because gtest's
  // ASSERT macros can't be used in a constructor.
  DrawnRaceTest() {
    session_ = std::make_unique<leaprun_app::RaceSession>();
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    std::string error;
    EXPECT_TRUE(session_->RegisterScene("Scenes/MapsRace", true, error)) << error;
  }
  void TearDown() override {
    // Released by hand before the base fixture tears down; left to the member's destructor, the
    // session would go only after that.
    session_.reset();
    EngineFixture::TearDown();
  }

  /// Starts the race and runs it past the countdown, when the racers take their colours.
  Controller* Start(bool autopilot = false) {
    std::string error;
    Controller* player = session_->StartRace(Engine(), autopilot, error);
    // Start returns a value, so it can't use ASSERT and carries on after a failure. That is why
    // the check of isGamePlaying below tests the pointer first.
    EXPECT_NE(player, nullptr) << error;
    RunMatchmaking();
    // These seconds count from the moment the level exists, not from StartRace, so a long
    // matchmaking doesn't eat into the countdown.
    Engine().RunSeconds(4.0);
    EXPECT_TRUE(player && player->isGamePlaying) << "the race has started";
    return player;
  }

  /// Runs the screens' matchmaking until the level is built.
  void RunMatchmaking() {
    // The predicate asks for the instance before its level, so it also holds while there is no
    // GameManager yet. The limit turns a level that is not built in time into a failed expectation
    // instead of an endless wait.
    EXPECT_TRUE(
        Engine().RunUntil([] { return GameManager::Instance() && GameManager::Instance()->currentLevel; }, 60 * 10))
        << "the matchmaking built the level";
  }

  std::unique_ptr<leaprun_app::RaceSession> session_;
};

/// The material a drawn collider's view shares, or null when the collider is not drawn.
std::shared_ptr<Material> ViewMaterial(const engine::Collider& collider) {
  // Null has two sources here, no RaceView in the scene or a view without a shape for this
  // collider, and the caller sees both as "not drawn". A shape that does exist has to carry a
  // MeshRenderer.
  const auto* view = engine::Engine::Current().FindObjectOfType<leaprun_app::RaceView>();
  const GameObject* shape = view ? view->ViewOf(collider) : nullptr;
  return shape ? shape->GetComponent<engine::MeshRenderer>()->SharedMaterial() : nullptr;
}

TEST_F(DrawnRaceTest, TrackPiecesAreDrawnWithTheThemesSharedMaterialsByRole) {
  Start();
  ThemeManager* themes = ThemeManager::instance();
  ASSERT_NE(themes, nullptr);
  // Null in the table below means "not drawn", so a missing theme material would quietly turn a
  // drawn piece into one expected to be invisible.
  ASSERT_TRUE(themes->newGroundMaterial && themes->newSideLineMaterial && themes->newCapsuleMaterial);

  // name of the first map's piece -> the theme material it must be drawn with (null: not drawn)
  const std::unordered_map<std::string, std::shared_ptr<Material>> expected = {
      {"Floor", themes->newGroundMaterial},
      {"Hurdle", themes->newSideLineMaterial},
      {"StartWall", themes->newSideLineMaterial},
      {"Hint", nullptr},
      {"Finish", nullptr},
      {"Player", nullptr},
  };
  std::set<std::string> seen;
  for (engine::Collider* collider : Engine().FindObjectsOfType<engine::Collider>()) {
    std::string name = collider->GetGameObject()->Name();
    // Strips the numbering of copies: in "Floor (12)" the last character outside the set is the
    // "r" at index 4, so erasing from 5 leaves "Floor". A name made up of such characters alone
    // gives npos, which wraps to 0 when 1 is added, and the empty name is then not found in the
    // table.
    name.erase(name.find_last_not_of("0123456789 ()") + 1);
    const auto wanted = expected.find(name);
    if (wanted == expected.end()) continue;
    // Remembers which table entries really met a collider. Without the check after the loop, a map
    // lacking a piece would pass because nothing was compared.
    seen.insert(name);
    EXPECT_EQ(ViewMaterial(*collider), wanted->second) << collider->GetGameObject()->Name();
  }
  for (const auto& [name, material] : expected) EXPECT_TRUE(seen.contains(name)) << "no " << name << " on the map";

  // The next theme recolours the drawn track through the shared material.
  themes->ChangeNewTheme();
  // The index is read as already standing one past the theme just applied: with 5 themes, an index
  // of 3 means entry 2 and an index of 5 means entry 4. The modulo brings a counter that has run
  // beyond the list back into it.
  const LevelNewTheme& next =
      themes->newThemes[static_cast<size_t>((themes->themeIndex - 1)) % themes->newThemes.size()];
  // Checking the material alone is enough, since the loop above has shown that the floors are
  // drawn with this very object.
  EXPECT_EQ(themes->newGroundMaterial->color, next.groundColor);
}

TEST_F(DrawnRaceTest, TheSkyShowsThePlaneOfTheThemesBackgroundKindInTheMaterialTheThemeChanges) {
  Start();
  ThemeManager* themes = ThemeManager::instance();
  ASSERT_NE(themes, nullptr);
  const auto* sky = Engine().FindObjectOfType<leaprun_app::SkyView>();
  ASSERT_NE(sky, nullptr);
  // The position in this array doubles as the background kind, so the order of the rows matters:
  // row 0 must be the plane of kind 0. The plane is held by reference, straight from the theme
  // manager, while the material is a shared pointer.
  const struct {
    const engine::ObjectRef<GameObject>& plane;
    std::shared_ptr<Material> material;
  } planes[] = {{themes->bgPlaneTileTexture, themes->newBgMaterialTileTexture},
                {themes->bgPlaneOneColor, themes->newBgMaterialOneColor},
                {themes->bgPlaneGradinet, themes->newBgMaterialGradient}};
  for (int kind = 0; kind < 3; ++kind) {
    themes->ChangeBackgroundType(kind);
    // The step comes between the change and the look, so the sky can follow the theme manager
    // before its backdrops are read.
    Engine().Step();
    // All nine pairs of kind and plane are checked, so a backdrop that stays on after its kind has
    // passed is caught as well as one that fails to appear.
    for (int plane = 0; plane < 3; ++plane) {
      const GameObject* backdrop = sky->BackdropOf(*planes[plane].plane.Get());
      ASSERT_NE(backdrop, nullptr) << "plane " << plane;
      EXPECT_EQ(backdrop->ActiveSelf(), plane == kind) << "kind " << kind << ", plane " << plane;
      EXPECT_EQ(backdrop->GetComponent<engine::MeshRenderer>()->SharedMaterial(), planes[plane].material);
    }
  }
  // Kinds 1 and 2 also show the second and third background objects, which the sky draws as shapes of their own.
  for (size_t object = 0; object < themes->backgroundImages.size(); ++object) {
    const GameObject* backdrop = sky->BackdropOf(*themes->backgroundImages[object].Get());
    ASSERT_NE(backdrop, nullptr) << themes->backgroundImages[object]->Name();
    // The loop above ended with kind 2, so the third object is the one expected to show. Changing
    // the order of the kinds there would change this expectation.
    EXPECT_EQ(backdrop->ActiveSelf(), object == 2) << themes->backgroundImages[object]->Name();
  }
}

TEST_F(DrawnRaceTest, TheLiveRankingCrownsTheLeaderAndMarksTheLastLiveRacerOfABattleRoyale) {
  Start();
  GameManager* manager = GameManager::Instance();
  ASSERT_EQ(manager->gameMode, GameMode::battleRoyale) << "the first race of a new installation";
  const int live = manager->GetLivePlayerCount();
  // With more than two live racers, first and last are different racers and someone stands between
  // them who must wear neither mark.
  ASSERT_GT(live, 2);
  int crowns = 0;
  int skulls = 0;
  for (const auto& entry : manager->players) {
    const Controller* racer = entry.Get();
    // Inactive slots are left out, as the live count that marks the last rank is meant to match
    // the racers looked at here.
    if (!racer->PlayerIsActive()) continue;
    const CharacterBase* model = racer->activeCharacter.Get();
    ASSERT_TRUE(model && model->crown.Get() && model->skull.Get());
    const bool crowned = model->crown->ActiveSelf();
    const bool marked = model->skull->ActiveSelf();
    // An equality of two booleans tests both directions: the leader must have the crown and the
    // others must not. With 8 live racers, rank 1 wears the crown, rank 8 the skull, and ranks 2
    // to 7 nothing.
    EXPECT_EQ(crowned, racer->playerRank == 1) << racer->GetPlayerName() << " rank " << racer->playerRank;
    EXPECT_EQ(marked, racer->playerRank == live) << racer->GetPlayerName() << " rank " << racer->playerRank;
    crowns += crowned;
    skulls += marked;
  }
  // The totals catch what the check per racer can't: if two racers shared rank 1, or none held it,
  // each comparison above could still pass.
  EXPECT_EQ(crowns, 1);
  EXPECT_EQ(skulls, 1);
}

TEST_F(DrawnRaceTest, NamesOfRacersAtOneSpotStackUpAndTheSpareSlotsLeaveTheScene) {
  std::string error;
  // Start isn't used here because it runs on past the countdown, when the racers would have left
  // their common spot.
  ASSERT_NE(session_->StartRace(Engine(), false, error), nullptr) << error;
  RunMatchmaking();
  Engine().RunSeconds(1.0);  // in the countdown, every racer stands at the start
  GameManager* manager = GameManager::Instance();
  std::vector<float> heights;
  for (const auto& entry : manager->players) {
    const Controller* racer = entry.Get();
    if (!racer->PlayerIsActive()) {
      EXPECT_FALSE(racer->GetGameObject()->ActiveSelf()) << racer->GetGameObject()->Name() << " is a spare slot";
      continue;
    }
    ASSERT_TRUE(racer->nameField);
    // World height, because labels of different racers are compared with each other; the last loop
    // uses the local height instead, to compare a label with its own authored place.
    heights.push_back(racer->nameField->GetTransform()->Position().y);
  }
  ASSERT_EQ(heights.size(), static_cast<size_t>(manager->activePlayerCount));
  std::sort(heights.begin(), heights.end());
  for (size_t i = 1; i < heights.size(); ++i) {
    // After sorting, a gap above 0.6 between neighbours implies the same for any two labels, so no
    // pair needs a check of its own.
    EXPECT_GT(heights[i] - heights[i - 1], 0.6f) << "label " << i << " clears the one below";
  }

  // Apart, every racer wears its name at the authored height again.
  for (size_t i = 0; i < manager->players.size(); ++i) {
    Controller* racer = manager->players[i].Get();
    // The shift grows with the slot's index, spare slots included, so racers that stood together
    // end up at least 5 units apart: slot 0 stays, slot 1 moves by 5, slot 3 by 15.
    if (racer->PlayerIsActive()) racer->MoveTo(racer->GetTransform()->Position() + engine::Vector3(5.0f * i, 0, 0));
  }
  // The labels are read after a step, so that their heights can be worked out from the new
  // positions.
  Engine().Step();
  for (const auto& entry : manager->players) {
    const Controller* racer = entry.Get();
    if (!racer->PlayerIsActive()) continue;
    EXPECT_NEAR(racer->nameField->GetTransform()->LocalPosition().y, 2.2f, 1e-4f) << racer->GetPlayerName();
  }
}

TEST_F(DrawnRaceTest, EveryRacerWearsItsOwnSkinOnItsModelInTheColourOfItsShirt) {
  Controller* player = Start(/*autopilot=*/true);
  ASSERT_NE(player, nullptr);
  const AiSkinManager* looks = AiSkinManager::instance();
  ASSERT_NE(looks, nullptr);
  // Holds raw pointers for identity only. An insert that reports false means two racers share one
  // material, so recolouring one would change the other.
  std::set<const Material*> skins;
  for (const auto& entry : GameManager::Instance()->players) {
    const Controller* racer = entry.Get();
    ASSERT_NE(racer, nullptr);
    if (!racer->PlayerIsActive()) continue;  // not in this race
    const CharacterBase* model = racer->activeCharacter.Get();
    ASSERT_NE(model, nullptr) << racer->GetPlayerName();
    ASSERT_NE(model->render.Get(), nullptr) << racer->GetPlayerName();
    EXPECT_EQ(model->render->SharedMaterial(), racer->playerMaterial) << "the model wears the racer's skin";
    ASSERT_NE(racer->playerMaterial->mainTexture, nullptr) << racer->GetPlayerName();
    EXPECT_TRUE(skins.insert(racer->playerMaterial.get()).second) << "one skin material per racer";
    EXPECT_EQ(racer->playerColor, looks->materialColorPair.GetColorOfTexture(racer->playerMaterial->mainTexture));
    // Red is taken as the answer for a texture the table lacks. Without this line, a shirt missing
    // from the table could satisfy the comparison above with red on both sides.
    EXPECT_NE(racer->playerColor, engine::Color::red) << racer->GetPlayerName() << "'s shirt is in the colour table";
  }
  // The player keeps the shirt its template gives it while there is no store, also with the computer's brain.
  EXPECT_EQ(player->playerMaterial->mainTexture, engine::Resources::Load<engine::Texture2D>("Racers/Looks/Color02"));
}

}  // namespace
