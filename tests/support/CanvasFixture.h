#pragma once

#include <string>
#include <string_view>

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "support/EngineFixture.h"

namespace testing_support {

/// A headless engine with a UI: builds canvases and nodes, finds nodes by path, taps them through real input and
/// hit-testing, presses the back key, and dumps the visible tree as text for golden screens. Paths start at a root
/// object's name ("Canvas/Menu/Play").
class CanvasFixture : public EngineFixture {
 protected:
  CanvasFixture();

  /// A screen-space root canvas scaled from a 1080x1920 reference, matching the width.
  engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
  /// A child node with a rect transform: point anchors at the parent's centre unless told otherwise.
  engine::GameObject* MakeNode(const std::string& name, engine::GameObject* parent, engine::Vector2 size = {100, 100},
                               engine::Vector2 anchoredPosition = {0, 0});
  /// Stretches a node over its parent, inset by the offsets.
  static void Stretch(engine::GameObject* node, engine::Vector2 offsetMin = {0, 0}, engine::Vector2 offsetMax = {0, 0});

  /// The object at `path`, active or not; null (and a test failure) when absent.
  engine::GameObject* Find(std::string_view path);
  engine::RectTransform* RectOf(std::string_view path);
  /// The node's rectangle on the screen, in pixels, after the canvases were laid out.
  engine::Rect ScreenRect(std::string_view path);

  /// Touches the centre of the node's screen rectangle with one finger and lifts it in the next frame; false when
  /// the node is missing.
  bool Tap(std::string_view path);
  void TapAt(engine::Vector2 screenPoint);
  /// Touches `from`, moves the finger to `to` in `steps` moves of one frame each, and lifts it.
  void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 5);
  /// The back key (Escape): down for one frame, then up.
  void PressBack();
  /// Lays out every canvas now, as the layout phase does.
  void Layout();

  /// One line per visible node in draw order: path, screen rectangle, effective alpha, and what its graphics show.
  /// Subtrees that are inactive, under a disabled canvas, or at zero alpha are left out.
  std::string DumpVisibleTree();
};

}  // namespace testing_support
