#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

/// The display the canvases fill, in pixels, origin bottom-left: its size, the safe area (the part not covered by
/// notches and system bars) and its density. The window or the headless driver sets it; tests set it to the phone
/// they play. Reads and writes the current engine's canvas system.
class Screen {
 public:
  static constexpr int defaultWidth = 1080;
  static constexpr int defaultHeight = 1920;
  static constexpr float defaultDpi = 420.0f;

  static int Width();
  static int Height();
  /// Sets the size; a safe area that covered the whole old screen grows with it, any other is clipped to it.
  static void SetSize(int width, int height);
  static Rect SafeArea();
  static void SetSafeArea(const Rect& area);
  static float Dpi();
  static void SetDpi(float dpi);

  /// Anchors that fit a child rectangle to `safeArea` inside a canvas covering `pixelRect`. False, leaving the
  /// outputs alone, when a number is not finite or the canvas has no area (a division by its zero size would give
  /// NaN anchors).
  static bool SafeAreaAnchors(const Rect& safeArea, const Rect& pixelRect, Vector2& anchorMin, Vector2& anchorMax);
};

}  // namespace engine
