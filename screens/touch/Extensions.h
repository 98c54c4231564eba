#pragma once

#include "engine/math/Rect.h"

namespace engine {
class GameObject;
}

namespace GameUI::Tools {

/// Measures and fits 2D sprite objects, and bounds 2D object trees and UI image trees. The helpers that need a sprite
/// renderer give 0, an empty rectangle or change nothing on an object without one.
class Extensions {
 public:
  /// The sprite's width (height) in world units: its local size times the object's world scale.
  static float GetWidthUnit(const engine::GameObject& obj);
  static float GetHeightUnit(const engine::GameObject& obj);
  /// The sprite's width (height) in its pixels, times the object's world scale.
  static float GetWidthPixel(const engine::GameObject& obj);
  static float GetHeightPixel(const engine::GameObject& obj);

  /// Scales the object in x and y (z kept) so that the sprite is `width` (`height`) pixels wide (high).
  static void FitWidth(engine::GameObject& obj, float width);
  static void FitHeight(engine::GameObject& obj, float height);
  static void FitWidthAndHeight(engine::GameObject& obj, float width, float height);

  /// The sprite's world rectangle in x and y, placed around its pivot.
  static engine::Rect GetBoundingBox(const engine::GameObject& obj);
  /// The union of the sprite rectangles of the object and all its descendants; empty rectangles are left out, and
  /// with none at all the result runs from 1e6 to -1e6.
  static engine::Rect GetBoundingBoxOf2DObject(const engine::GameObject& obj);
  /// The union of the UI image rectangles of the object and its descendants that carry an image, scaled in x and y by
  /// the object's world scale over its local scale.
  static engine::Rect GetBoundingBoxOfUiCanvas(const engine::GameObject& obj);
};

}  // namespace GameUI::Tools
