/*
 * Checks how sprites and UI images are measured, resized and boxed, using objects placed at known
 * positions and scales. The sprite tests build on one fixed sprite size, so an expected number
 * follows from that size, the pivot and the scales up the parent chain. The canvas test works
 * differently: it lets the layout decide the scale and multiplies its expected box by whatever
 * scale comes out. Objects without a sprite or image appear in several tests to show that they add
 * nothing to a measurement.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/canvas/Image.h"
#include "engine/canvas/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "screens/touch/Extensions.h"
#include "support/CanvasFixture.h"

namespace GameUI::Tools {
namespace {

using engine::Rect;
using engine::Vector3;

// Compares field by field with a small tolerance, because the boxes come out of float
// multiplication and subtraction. A failure then also shows which of the four fields is off.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.width, expected.width, 1e-4f);
  EXPECT_NEAR(actual.height, expected.height, 1e-4f);
}

// Sprites of 200 x 100 pixels at 100 pixels per unit: 2 x 1 units before scaling.
class ExtensionsTest : public testing_support::CanvasFixture {
 protected:
  engine::GameObject* MakeSprite(const std::string& name, engine::Vector2 pivot = {0.5f, 0.5f},
                                 engine::Transform* parent = nullptr) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::SpriteRenderer>()->SetSprite(
        std::make_shared<engine::Sprite>(name, nullptr, Rect(0, 0, 200, 100), pivot, 100.0f));
    return object;
  }
};

// World scale is the parent's (2, 3) times the child's own 1, so the 2 x 1 unit sprite measures 4
// x 3 units and 400 x 300 pixels.
TEST_F(ExtensionsTest, SizesFollowTheWorldScale) {
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  parent->GetTransform()->SetLocalScale({2, 3, 1});
  engine::GameObject* sprite = MakeSprite("Card", {0.5f, 0.5f}, parent->GetTransform());
  EXPECT_FLOAT_EQ(Extensions::GetWidthUnit(*sprite), 4.0f);
  EXPECT_FLOAT_EQ(Extensions::GetHeightUnit(*sprite), 3.0f);
  EXPECT_FLOAT_EQ(Extensions::GetWidthPixel(*sprite), 400.0f);
  EXPECT_FLOAT_EQ(Extensions::GetHeightPixel(*sprite), 300.0f);

  // The odd z of 7 is there to show that fitting leaves depth alone.
  sprite->GetTransform()->SetLocalScale({1, 1, 7});
  Extensions::FitWidthAndHeight(*sprite, 100.0f, 60.0f);
  // Width first (x and y by 1/4), then height (x and y by 60 / 75).
  EXPECT_TRUE(Vector3::Approximately(sprite->GetTransform()->LocalScale(), {0.2f, 0.2f, 7.0f}));
  // Only the height ends on its target. The second step shrinks the width as well, from 100 to 80
  // pixels (200 x 2 x 0.2), so the two limits act as a box to fit into here.
  EXPECT_FLOAT_EQ(Extensions::GetHeightPixel(*sprite), 60.0f);
}

TEST_F(ExtensionsTest, WithoutASpriteRendererNothingIsMeasuredOrChanged) {
  engine::GameObject* plain = engine::GameObject::Create("Plain");
  plain->GetTransform()->SetLocalScale({2, 2, 2});
  EXPECT_EQ(Extensions::GetWidthPixel(*plain), 0.0f);
  EXPECT_EQ(Extensions::GetHeightUnit(*plain), 0.0f);
  Extensions::FitHeight(*plain, 50.0f);
  Extensions::FitWidth(*plain, 50.0f);
  // Compared exactly, since no arithmetic may touch the scale when there is nothing to measure.
  EXPECT_EQ(plain->GetTransform()->LocalScale(), Vector3(2, 2, 2));
  ExpectRect(Extensions::GetBoundingBox(*plain), Rect());
}

TEST_F(ExtensionsTest, TheBoundingBoxSitsAroundTheScaledPivot) {
  struct Case {
    engine::Vector2 pivot;
    Vector3 scale;
    Rect expected;
  };
  // The object stands at (10, 20); the sprite is 2 x 1 units times the scale.
  const Case cases[] = {
      {{0.5f, 0.5f}, {1, 1, 1}, {9, 19.5f, 2, 1}},
      {{0.0f, 0.0f}, {3, 2, 1}, {10, 20, 6, 2}},
      {{0.5f, 0.5f}, {3, 2, 1}, {7, 19, 6, 2}},
      {{1.0f, 0.25f}, {2, 4, 1}, {6, 19, 4, 4}},
  };
  // The box starts at position minus pivot times scaled size. In the last case the size is 4 x 4,
  // so x is 10 - 1 x 4 = 6 and y is 20 - 0.25 x 4 = 19.
  for (const Case& c : cases) {
    engine::GameObject* sprite = MakeSprite("Card", c.pivot);
    sprite->GetTransform()->SetPosition({10, 20, 5});
    sprite->GetTransform()->SetLocalScale(c.scale);
    SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << "," << c.pivot.y << " scale " << c.scale.x);
    ExpectRect(Extensions::GetBoundingBox(*sprite), c.expected);
    // Removes the sprite at once, so the next case does not run beside an older object of the same
    // name.
    engine::Object::DestroyImmediate(sprite);
  }
}

TEST_F(ExtensionsTest, ATreesBoxIsTheUnionOfItsSprites) {
  engine::GameObject* root = engine::GameObject::Create("Root");  // no sprite of its own
  engine::GameObject* left = MakeSprite("Left", {0, 0}, root->GetTransform());
  left->GetTransform()->SetPosition({-5, 0, 0});
  engine::GameObject* holder = engine::GameObject::Create("Holder", root->GetTransform());
  engine::GameObject* top = MakeSprite("Top", {0, 0}, holder->GetTransform());
  top->GetTransform()->SetPosition({1, 4, 0});
  // Left covers x -5 to -3 and y 0 to 1; Top, two levels down, covers x 1 to 3 and y 4 to 5. The
  // union therefore also proves that the search goes deeper than direct children.
  ExpectRect(Extensions::GetBoundingBoxOf2DObject(*root), Rect::MinMaxRect(-5, 0, 3, 5));

  engine::GameObject* empty = engine::GameObject::Create("Empty");
  // With no sprite in the tree the result is an inverted box, its minimum above its maximum, and
  // not a zero rectangle. Code that uses the box has to allow for this negative size.
  ExpectRect(Extensions::GetBoundingBoxOf2DObject(*empty), Rect::MinMaxRect(1e6f, 1e6f, -1e6f, -1e6f));
}

TEST_F(ExtensionsTest, AUiTreesBoxIsTheUnionOfItsImagesScaledByTheWorld) {
  engine::GameObject* canvas = MakeCanvas();
  engine::GameObject* panel = MakeNode("Panel", canvas, {400, 200});
  panel->AddComponent<engine::Image>();
  engine::GameObject* icon = MakeNode("Icon", panel, {100, 600});
  icon->AddComponent<engine::Image>();
  MakeNode("Bare", panel, {2000, 2000});  // no image: not counted
  Layout();
  // The world scale is read only after the layout has run, so the expectation uses the same scale
  // as the measured box.
  const Vector3 world = panel->GetTransform()->LossyScale();
  const Rect box = Extensions::GetBoundingBoxOfUiCanvas(*panel);
  // Each image's own rectangle around its pivot: (-200, -100, 400, 200) and (-50, -300, 100, 600).
  ExpectRect(box, Rect(-200 * world.x, -300 * world.y, 400 * world.x, 600 * world.y));
}

}  // namespace
}  // namespace GameUI::Tools
