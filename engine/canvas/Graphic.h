#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class RectTransform;

/// A drawable UI element with a colour and a rectangle. Graphics are what pointers hit: an active, enabled graphic
/// whose raycast target is on and whose rectangle holds the point.
class Graphic : public Behaviour {
 public:
  Color GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  RectTransform* GetRectTransform() const;
  /// The closest enabled canvas at or above this object.
  Canvas* GetCanvas() const;

  /// True when a pointer at `worldPoint` (screen pixels under a screen-space canvas) hits this graphic's shape.
  virtual bool Raycast(Vector2 worldPoint) const;
  /// A short description of what the graphic shows, for tree dumps (a sprite name, a text).
  virtual std::string Summary() const { return {}; }

  void Describe(FieldVisitor& visitor) override;
  /// Subclasses that override these call the base: they keep the object's UI part list current.
  void Awake() override;
  void OnDestroy() override;

 protected:
  Graphic() = default;

 private:
  Color color_ = Color::white;
  bool raycastTarget_ = true;
};

}  // namespace engine
