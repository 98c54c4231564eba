#pragma once

#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

/// One graphic under a point.
struct RaycastResult {
  Graphic* graphic = nullptr;
  GameObject* gameObject = nullptr;
  Canvas* canvas = nullptr;
  /// Position in its canvas's drawing (pre-order); higher draws later.
  int depth = 0;
};

/// Hit-testing of screen points against the graphics of the screen-space canvases, in reverse draw order: canvases
/// by sorting order (then registration), and inside a canvas by hierarchy, a later sibling above an earlier one.
/// Inactive objects, disabled canvases, canvas groups that do not block raycasts, graphics that are no raycast
/// target, and points outside an enabled mask are passed over. World-space canvases take no pointer input.
class UiRaycaster {
 public:
  /// Every hit, top-most first.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
  /// The object of the top-most hit, or null.
  static GameObject* Raycast(Vector2 screenPoint);
  /// The hits inside one canvas's own drawing, top-most first.
  static void RaycastCanvas(Canvas& canvas, Vector2 screenPoint, std::vector<RaycastResult>& out);
};

}  // namespace engine
