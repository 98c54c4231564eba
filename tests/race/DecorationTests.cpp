/*
 * Checks small visual scripts by running engine frames and reading back what they changed: the
 * sprites of arrows, a material's texture offset, a transform's position and whether an object
 * still exists. Each test builds its objects, adds the component and sets its public fields before
 * the first frame runs, so that frame already works with the test's values. Where a test loops, it
 * destroys its objects at the end of each pass so that they take no part in the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/canvas/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "race/decorations/AutoDestroyParticleSystem.h"
#include "race/decorations/DirectionArrow.h"
#include "race/decorations/DirectionArrowManager.h"
#include "race/decorations/MoveBackground.h"
#include "race/decorations/ScrollTexture.h"
#include "race/themes/ThemeManager.h"
#include "support/EngineFixture.h"

namespace race_tests {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class DecorationTest : public testing_support::EngineFixture {};

/// Eight sprites per colour, one per direction.
using ColourSet = std::vector<std::shared_ptr<engine::Sprite>>;

// Sprites are told apart by pointer: two sets hold sprites of the same names, yet no sprite of one
// equals a sprite of another.
ColourSet MakeColourSet() {
  ColourSet set;
  for (int direction = 0; direction < 8; ++direction)
    set.push_back(
        std::make_shared<engine::Sprite>("Arrow" + std::to_string(direction), nullptr, engine::Rect(0, 0, 8, 8)));
  return set;
}

TEST_F(DecorationTest, AllArrowsOfALevelShareOneRandomColourSet) {
  auto* themes = GameObject::Create("Themes")->AddComponent<ThemeManager>();
  themes->greenArrows = MakeColourSet();
  themes->blueArrows = MakeColourSet();
  themes->redArrows = MakeColourSet();
  const std::array<const ColourSet*, 3> sets = {&themes->greenArrows, &themes->blueArrows, &themes->redArrows};
  // A direction cast to an integer is the index of its sprite in a set, so its value has to stay
  // below 8.
  const ArrowDirection directions[] = {ArrowDirection::cc0, ArrowDirection::cc90, ArrowDirection::cc135,
                                       ArrowDirection::cc315};

  std::array<int, 3> picked{};
  const int levels = 300;
  for (int level = 0; level < levels; ++level) {
    GameObject* root = GameObject::Create("Level");
    auto* manager = root->AddComponent<DirectionArrowManager>();
    std::vector<DirectionArrow*> arrows;
    for (ArrowDirection direction : directions) {
      // Arrows are children of the level's root, so destroying the root at the end of the pass
      // takes them along.
      GameObject* object = GameObject::Create("Arrow", root->GetTransform());
      object->AddComponent<engine::SpriteRenderer>();
      auto* arrow = object->AddComponent<DirectionArrow>();
      arrow->direction = direction;
      manager->arrows.emplace_back(arrow);
      arrows.push_back(arrow);
    }
    Step();
    const auto sprite = [](DirectionArrow* arrow) { return arrow->renderer->GetSprite(); };
    // Stays -1 when the first arrow shows a sprite from none of the sets; the ASSERT below then
    // stops the test before the value is used as an index.
    int colour = -1;
    for (int set = 0; set < 3; ++set) {
      if (sprite(arrows[0]) == (*sets[set])[static_cast<std::size_t>(directions[0])]) colour = set;
    }
    ASSERT_GE(colour, 0) << "level " << level;
    ++picked[static_cast<std::size_t>(colour)];
    // The first arrow settled the colour; every arrow must now show its own direction from that
    // same set.
    for (std::size_t i = 0; i < arrows.size(); ++i) {
      EXPECT_EQ(sprite(arrows[i]), (*sets[colour])[static_cast<std::size_t>(directions[i])])
          << "level " << level << " arrow " << i;
    }
    engine::Object::Destroy(root);
  }
  // The expected count is 100 and 65 to 135 passes. For a fair pick the standard deviation is
  // about 8, so the margin of 35 is over four of them and a chance failure is very unlikely.
  for (int count : picked) EXPECT_NEAR(count, levels / 3, 35) << "each colour about a third of the levels";
}

TEST_F(DecorationTest, ScrollTextureMovesTheSwitchedOnAxes) {
  struct Case {
    bool horizontally;
    bool vertically;
    Vector2 step;  // in units of frame time x speed
  };
  const Case cases[] = {{true, true, {1, 1}}, {true, false, {1, 0}}, {false, true, {0, 1}}, {false, false, {0, 0}}};
  for (const Case& c : cases) {
    GameObject* object = GameObject::Create("Water");
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    // Starting away from zero shows that the script adds to the offset instead of overwriting it.
    renderer->GetMaterial()->mainTextureOffset = Vector2(0.25f, 0.5f);
    auto* scroll = object->AddComponent<ScrollTexture>();
    scroll->scrollSpeed = 0.3f;
    scroll->scrollHorizontally = c.horizontally;
    scroll->scrollVertically = c.vertically;
    Step(2);
    // The distance of one frame; two frames ran, hence 2 * a below. At 1/60 s a frame, a is 0.005
    // and a scrolling x goes from 0.25 to 0.26.
    const float a = engine::Time::DeltaTime() * 0.3f;
    const Vector2 offset = renderer->GetMaterial()->mainTextureOffset;
    EXPECT_NEAR(offset.x, 0.25f + 2 * a * c.step.x, 1e-6f) << c.horizontally << c.vertically;
    EXPECT_NEAR(offset.y, 0.5f + 2 * a * c.step.y, 1e-6f) << c.horizontally << c.vertically;
    EXPECT_EQ(scroll->value.x, offset.x - a * c.step.x) << "the offset read before this frame's step";
    engine::Object::Destroy(object);
  }
}

TEST_F(DecorationTest, MovingBackgroundWrapsAtTheDestinationAndKeepsItsHeightAndDepth) {
  GameObject* object = GameObject::Create("Clouds");
  object->GetTransform()->SetPosition(Vector3(0.0f, 4.0f, 30.0f));
  auto* move = object->AddComponent<MoveBackground>();
  move->speed = -60.0f;  // about 1 unit a frame
  move->PontoDeDestino = -2.5f;
  move->PontoOriginal = 5.0f;
  std::vector<float> xs;
  for (int frame = 0; frame < 4; ++frame) {
    // The moves are -1, then -2; the third would reach -3, which is past -2.5, so x is set to 5
    // and the fourth frame gives 4. The overshoot of 0.5 is not carried over, which is why the
    // third value can be compared exactly.
    Step();
    xs.push_back(object->GetTransform()->Position().x);
  }
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_NEAR(xs[0], -1.0f, 1e-4f);
  EXPECT_NEAR(xs[1], -2.0f, 1e-4f);
  EXPECT_EQ(xs[2], 5.0f) << "past the destination it starts again from the origin";
  EXPECT_NEAR(xs[3], 4.0f, 1e-4f);
  EXPECT_EQ(object->GetTransform()->Position().y, 4.0f);
  EXPECT_EQ(object->GetTransform()->Position().z, 30.0f);

  // Landing on the destination exactly also wraps.
  move->speed = 0.0f;
  // With no speed the frame compares exactly -2.5 with the destination, so this tests the equal
  // case by itself.
  object->GetTransform()->SetPosition(Vector3(-2.5f, 4.0f, 30.0f));
  Step();
  EXPECT_EQ(object->GetTransform()->Position().x, 5.0f);
  EXPECT_EQ(move->x, 5.0f);
}

TEST_F(DecorationTest, AParticleEffectRemovesItsObjectOnlyOnceItHasEnded) {
  GameObject* object = GameObject::Create("Sparks");
  auto* effect = object->AddComponent<engine::ParticleSystem>();
  effect->SetLoop(false);
  effect->SetDuration(0.5f);
  // Particles are emitted for 0.5 s and live for 0.5 s, so the last ones fade at about 1 s. The
  // checks at 0.5 s and 1.5 s lie on either side of that.
  effect->SetStartLifetime(0.5f);
  effect->Play();
  object->AddComponent<AutoDestroyParticleSystem>();
  // A reference that turns false once the object is destroyed; the raw pointer could not be asked
  // afterwards.
  engine::ObjectRef<GameObject> ref = object;
  Engine().RunSeconds(0.5);
  EXPECT_TRUE(ref) << "the last particles are still out";
  Engine().RunSeconds(1.0);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace race_tests
