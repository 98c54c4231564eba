/*
 * Measures sprites by multiplying the renderer's local size by the object's world scale, and
 * builds pixel sizes, fitting factors and world rectangles on top of that. The fit helpers measure
 * first and then multiply the local scale by target over current, so the parents' scale is already
 * counted in the result. The two tree measurements walk the object and its descendants depth first
 * and gather rectangles in a `Union`. Nothing is kept between calls; the fit helpers alone change
 * the object.
 */
#include "screens/touch/Extensions.h"

#include <algorithm>

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace GameUI::Tools {

namespace {

const engine::Sprite* SpriteOf(const engine::GameObject& obj) {
  const auto* renderer = obj.GetComponent<engine::SpriteRenderer>();
  return renderer != nullptr ? renderer->GetSprite().get() : nullptr;
}

engine::Vector2 LocalSize(const engine::GameObject& obj) {
  const auto* renderer = obj.GetComponent<engine::SpriteRenderer>();
  return renderer != nullptr ? renderer->LocalSize() : engine::Vector2{};
}

/// The rectangles collected so far; starts inverted so that any rectangle replaces it.
struct Union {
  float xMin = 1e6f, yMin = 1e6f, xMax = -1e6f, yMax = -1e6f;

  void Add(const engine::Rect& rect) {
    // An object without a sprite yields a 0 by 0 rectangle at the origin, which would otherwise
    // drag the union out to (0, 0).
    if (rect.width == 0.0f || rect.height == 0.0f) return;
    xMin = std::min(xMin, rect.XMin());
    yMin = std::min(yMin, rect.YMin());
    xMax = std::max(xMax, rect.XMax());
    yMax = std::max(yMax, rect.YMax());
  }
  engine::Rect Result() const { return engine::Rect::MinMaxRect(xMin, yMin, xMax, yMax); }
};

template <class Visit>
void ForTree(const engine::GameObject& obj, const Visit& visit) {
  visit(obj);
  const engine::Transform* transform = obj.GetTransform();
  for (int i = 0; i < transform->ChildCount(); ++i) ForTree(*transform->GetChild(i)->GetGameObject(), visit);
}

// Multiplies the present scale by one factor on both axes, so the object keeps its proportions.
void ScaleXY(engine::GameObject& obj, float factor) {
  engine::Transform* transform = obj.GetTransform();
  engine::Vector3 scale = transform->LocalScale();
  scale.x *= factor;
  scale.y *= factor;
  transform->SetLocalScale(scale);
}

}  // namespace

float Extensions::GetWidthUnit(const engine::GameObject& obj) {
  return LocalSize(obj).x * obj.GetTransform()->LossyScale().x;
}

float Extensions::GetHeightUnit(const engine::GameObject& obj) {
  return LocalSize(obj).y * obj.GetTransform()->LossyScale().y;
}

float Extensions::GetWidthPixel(const engine::GameObject& obj) {
  const engine::Sprite* sprite = SpriteOf(obj);
  // A world width of 2 at 100 pixels per unit gives 200.
  return sprite != nullptr ? GetWidthUnit(obj) * sprite->PixelsPerUnit() : 0.0f;
}

float Extensions::GetHeightPixel(const engine::GameObject& obj) {
  const engine::Sprite* sprite = SpriteOf(obj);
  return sprite != nullptr ? GetHeightUnit(obj) * sprite->PixelsPerUnit() : 0.0f;
}

void Extensions::FitWidth(engine::GameObject& obj, float width) {
  const float current = GetWidthPixel(obj);
  // A sprite 200 pixels wide fitted to 50 is scaled by 0.25 in x and y. A width of 0 is left
  // alone, as it would divide by zero.
  if (current != 0.0f) ScaleXY(obj, width / current);
}

void Extensions::FitHeight(engine::GameObject& obj, float height) {
  const float current = GetHeightPixel(obj);
  if (current != 0.0f) ScaleXY(obj, height / current);
}

void Extensions::FitWidthAndHeight(engine::GameObject& obj, float width, float height) {
  FitWidth(obj, width);
  FitHeight(obj, height);
}

engine::Rect Extensions::GetBoundingBox(const engine::GameObject& obj) {
  const engine::Sprite* sprite = SpriteOf(obj);
  if (sprite == nullptr) return {};
  // The pivot is a fraction of the sprite, so it scales with the sprite's world size.
  const engine::Vector2 pivot = sprite->Pivot();
  const float w = GetWidthUnit(obj);
  const float h = GetHeightUnit(obj);
  const engine::Vector3 position = obj.GetTransform()->Position();
  // With a pivot of (0.5, 0.5), a 4 by 2 sprite at (10, 5) gets its corner at (8, 4).
  return {position.x - w * pivot.x, position.y - h * pivot.y, w, h};
}

engine::Rect Extensions::GetBoundingBoxOf2DObject(const engine::GameObject& obj) {
  Union bounds;
  ForTree(obj, [&](const engine::GameObject& object) { bounds.Add(GetBoundingBox(object)); });
  return bounds.Result();
}

engine::Rect Extensions::GetBoundingBoxOfUiCanvas(const engine::GameObject& obj) {
  Union bounds;
  ForTree(obj, [&](const engine::GameObject& object) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(object.GetTransform());
    // Containers without an image are walked through but add nothing themselves.
    if (rect != nullptr && object.GetComponent<engine::Image>() != nullptr) bounds.Add(rect->GetRect());
  });
  engine::Rect result = bounds.Result();
  const engine::Transform* transform = obj.GetTransform();
  const engine::Vector3 world = transform->LossyScale();
  const engine::Vector3 local = transform->LocalScale();
  // World over local scale leaves what the parents contribute: world 6 and local 2 give a factor
  // of 3. An axis with local scale 0 stays unscaled, to avoid the division.
  if (local.x != 0.0f) {
    result.x *= world.x / local.x;
    result.width *= world.x / local.x;
  }
  if (local.y != 0.0f) {
    result.y *= world.y / local.y;
    result.height *= world.y / local.y;
  }
  return result;
}

}  // namespace GameUI::Tools
