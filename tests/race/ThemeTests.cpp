/*
 * Checks how the theme manager dresses a race: colours and textures written to shared materials,
 * one background object and one background plane switched on. SpawnThemes builds a manager from a
 * small palette in which the slots of a theme differ, so a value in the wrong slot shows up. The
 * first theme is applied by the time it returns, and later changes come from StartGame,
 * ChangeTheme, ChangeNewTheme or ChangeBackgroundType. The last test loads the shipped manager
 * asset instead and checks its own data.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "RaceFixture.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "race/devpanel/SettingsManager.h"
#include "race/flow/GameManager.h"
#include "race/themes/ThemeManager.h"
#include "race/tuning/FirebaseController.h"

namespace race_tests {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;

class ThemeTest : public RaceFixture {
 protected:
  ThemeTest() {
    // Shared materials are rendering data assets.
    engine::TypeRegistry& registry = engine::TypeRegistry::Current();
    // Registered only when Material is not there yet, so the types are not added twice to a
    // registry that already has them.
    if (!registry.Find("Material")) engine::RegisterRenderTypes(registry);
  }
  /// A manager with three themes of each form, three background objects and the three planes, started.
  ThemeManager* SpawnThemes(bool start = true) {
    GameObject* object = GameObject::Create("Themes", nullptr);
    // The object stays inactive while its lists and materials are filled in; activating it runs
    // the set-up, which refuses an empty theme list.
    object->SetActive(false);
    auto* themes = object->AddComponent<ThemeManager>();
    for (auto& texture : textures) texture = std::make_shared<engine::Texture2D>(1, 1);
    for (int i = 0; i < 3; ++i) {
      backgrounds[i] = GameObject::Create("Background" + std::to_string(i));
      themes->backgroundImages.emplace_back(backgrounds[i]);
      LevelNewTheme theme;
      theme.groundColor = palette[i];
      // Each colour slot takes the next palette entry, wrapping at 3: theme 2 has a blue ground, a
      // red side line and a green capsule.
      theme.sideLineColor = palette[(i + 1) % 3];
      theme.capsuleColor = palette[(i + 2) % 3];
      theme.bgTexture = textures[i];
      theme.onlyOneColor = palette[i];
      theme.gradientTopColor = palette[(i + 1) % 3];
      theme.gradientBottomColor = palette[(i + 2) % 3];
      // Runs against the order of the older form below: new theme 0 shows background 2, old theme
      // 0 shows background 0, so the two lists can be told apart.
      theme.backgroundIndex = 2 - i;
      themes->newThemes.push_back(theme);
      LevelTheme old;
      old.sideTexture = textures[(i + 1) % 3];
      old.groundTexture = textures[i];
      old.backgroundIndex = i;
      themes->themes.push_back(old);
    }
    themes->newGroundMaterial = ground;
    themes->newSideLineMaterial = std::make_shared<Material>();
    themes->newCapsuleMaterial = std::make_shared<Material>();
    themes->newBgMaterialTileTexture = tile;
    themes->newBgMaterialOneColor = oneColor;
    themes->newBgMaterialGradient = gradient;
    themes->groundMaterial = oldGround;
    themes->sideMaterial = std::make_shared<Material>();
    planes[0] = GameObject::Create("Tile");
    planes[1] = GameObject::Create("OneColor");
    planes[2] = GameObject::Create("Gradient");
    themes->bgPlaneTileTexture = planes[0];
    themes->bgPlaneOneColor = planes[1];
    themes->bgPlaneGradinet = planes[2];
    object->SetActive(true);
    if (start) Step();
    return themes;
  }
  // Answers −1 when no background object is active, and fails the test when it finds a second one.
  int ShownBackground() const {
    int shown = -1;
    for (int i = 0; i < 3; ++i) {
      if (backgrounds[i]->ActiveSelf()) {
        EXPECT_EQ(shown, -1) << "at most one background object";
        shown = i;
      }
    }
    return shown;
  }
  std::array<bool, 3> Planes() const {
    return {planes[0]->ActiveSelf(), planes[1]->ActiveSelf(), planes[2]->ActiveSelf()};
  }

  const std::array<Color, 3> palette{Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
  std::array<GameObject*, 3> backgrounds{};
  std::array<GameObject*, 3> planes{};
  std::array<std::shared_ptr<engine::Texture2D>, 3> textures;
  std::shared_ptr<Material> ground = std::make_shared<Material>();
  std::shared_ptr<Material> oldGround = std::make_shared<Material>();
  std::shared_ptr<Material> tile = std::make_shared<Material>();
  std::shared_ptr<Material> oneColor = std::make_shared<Material>();
  std::shared_ptr<Material> gradient = std::make_shared<Material>();
};

TEST_F(ThemeTest, SceneStartThenEveryRaceAppliesTheNextThemeOfTheCycle) {
  ThemeManager* themes = SpawnThemes();
  auto* race = GameObject::Create("GameManager")->AddComponent<GameManager>();
  // The index is taken modulo the three themes, so the third race comes round to theme 0 again.
  const int expected[] = {0, 1, 2, 0};  // scene start, then three races
  for (int round = 0; round < 4; ++round) {
    if (round > 0) race->StartGame();  // no level templates: the race itself does not start
    const int t = expected[round];
    EXPECT_EQ(ground->color, palette[t]) << "round " << round;
    EXPECT_EQ(themes->newSideLineMaterial->color, palette[(t + 1) % 3]);
    EXPECT_EQ(themes->newCapsuleMaterial->color, palette[(t + 2) % 3]);
    EXPECT_EQ(tile->mainTexture, textures[t]);
    // One flat colour has to fill all four shader colours; the gradient further down shares them
    // out, the upper two to the top colour and the lower two to the bottom colour.
    for (const char* name : {"_OverTopColor", "_GradientTopColor", "_GradientBottomColor", "_BelowBottomColor"}) {
      EXPECT_EQ(oneColor->GetColor(name), palette[t]) << name;
    }
    EXPECT_EQ(gradient->GetColor("_OverTopColor"), palette[(t + 1) % 3]);
    EXPECT_EQ(gradient->GetColor("_GradientTopColor"), palette[(t + 1) % 3]);
    EXPECT_EQ(gradient->GetColor("_GradientBottomColor"), palette[(t + 2) % 3]);
    EXPECT_EQ(gradient->GetColor("_BelowBottomColor"), palette[(t + 2) % 3]);
    EXPECT_EQ(ShownBackground(), 2 - t);
    // The index keeps counting past the list and is not wrapped itself: after the last round it is
    // 4 although theme 0 is showing.
    EXPECT_EQ(themes->themeIndex, round + 1);
  }

  // With the developer panel's custom theme on, a race keeps the look.
  GameObject::Create("Panel")->AddComponent<SettingsManager>()->useCustomTheme = true;
  race->StartGame();
  EXPECT_EQ(ground->color, palette[0]);
  // An index still at 4 shows that the skipped change does not use up a theme of the cycle.
  EXPECT_EQ(themes->themeIndex, 4);
}

TEST_F(ThemeTest, OlderFormSwapsTheTrackTextures) {
  // The form is chosen before the manager exists, because the first theme is already applied when
  // SpawnThemes returns.
  FirebaseController::NewTheme = false;
  ThemeManager* themes = SpawnThemes();
  EXPECT_EQ(oldGround->mainTexture, textures[0]);
  EXPECT_EQ(themes->sideMaterial->mainTexture, textures[1]);
  EXPECT_EQ(ShownBackground(), 0);
  themes->ChangeTheme();
  EXPECT_EQ(oldGround->mainTexture, textures[1]);
  EXPECT_EQ(ShownBackground(), 1);
  EXPECT_EQ(ground->color, Color::white) << "the newer form's materials are left alone";
}

TEST_F(ThemeTest, BackgroundKindChoosesThePlane) {
  ThemeManager* themes = SpawnThemes();
  EXPECT_EQ(Planes(), (std::array<bool, 3>{true, false, false})) << "the tuned kind 0 at scene start";
  struct Case {
    int type;
    std::array<bool, 3> planes;
    int background;
  };
  // The order of the cases matters: kind 0 leaves the background objects alone, so its expected 2
  // is what kind 2 showed just before.
  for (const Case& c :
       {Case{1, {false, true, false}, 1}, Case{2, {false, false, true}, 2}, Case{0, {true, false, false}, 2}}) {
    themes->ChangeBackgroundType(c.type);
    EXPECT_EQ(Planes(), c.planes) << "kind " << c.type;
    EXPECT_EQ(ShownBackground(), c.background) << "kind " << c.type << " (0 leaves the objects as they are)";
  }
  EXPECT_FALSE(themes->randomBG);

  // With 600 draws over three planes the expected count is 200 and the standard deviation about
  // 11.5, so a margin of 50 lets an even choice pass practically every time.
  std::array<int, 3> drawn{};
  for (int i = 0; i < 600; ++i) {
    themes->ChangeBackgroundType(3);
    const std::array<bool, 3> shown = Planes();
    ASSERT_EQ(shown[0] + shown[1] + shown[2], 1) << "exactly one plane";
    for (int p = 0; p < 3; ++p) drawn[p] += shown[p];
  }
  EXPECT_TRUE(themes->randomBG);
  for (int count : drawn) EXPECT_NEAR(count, 200, 50) << "each about a third of the time";

  GameObject::Create("Panel")->AddComponent<SettingsManager>()->useCustomBG = true;
  const std::array<bool, 3> before = Planes();
  // Asks for a kind other than the one showing, whichever plane the last random draw left, so a
  // change that slipped through would be seen.
  themes->ChangeBackgroundType(themes->bgPlaneTileTexture->ActiveSelf() ? 2 : 0);
  EXPECT_EQ(Planes(), before) << "a custom background is kept";
}

TEST_F(ThemeTest, EmptyThemeListIsRefusedAtSetUp) {
  GameObject* object = GameObject::Create("Themes");
  object->SetActive(false);
  auto* themes = object->AddComponent<ThemeManager>();
  object->SetActive(true);
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Error, "has no new themes"));
  Step();
  // The request finds no theme to apply, and the index stays at 0 instead of moving on.
  themes->ChangeNewTheme();
  EXPECT_EQ(themes->themeIndex, 0);
}

}  // namespace
}  // namespace race_tests

namespace race_tests {
namespace {

TEST_F(ThemeTest, ShippedThemeCycleDressesTheTrack) {
  ThemeManager* themes = Spawn("Themes/ThemeManager")->GetComponent<ThemeManager>();
  ASSERT_NE(themes, nullptr);
  Step();
  ASSERT_EQ(themes->newThemes.size(), 5u);
  EXPECT_EQ(themes->newGroundMaterial->color, themes->newThemes[0].groundColor);
  EXPECT_EQ(themes->newBgMaterialGradient->GetColor("_GradientTopColor"), themes->newThemes[0].gradientTopColor);
  for (const LevelNewTheme& theme : themes->newThemes) {
    EXPECT_GE(theme.backgroundIndex, 0);
    EXPECT_LT(theme.backgroundIndex, static_cast<int>(themes->backgroundImages.size()));
  }
  themes->ChangeNewTheme();
  EXPECT_EQ(themes->newGroundMaterial->color, themes->newThemes[1].groundColor);
  EXPECT_TRUE(themes->backgroundImages[static_cast<size_t>(themes->newThemes[1].backgroundIndex)]->ActiveSelf());
  EXPECT_FALSE(Logs().Contains(engine::LogLevel::Error, "ThemeManager"));
}

}  // namespace
}  // namespace race_tests
