/*
 * Passes size, safe-area and density calls straight to the current canvas system, so no copy is
 * kept here that could go stale. The anchor conversion is separate: it works on its arguments
 * alone.
 */
#include "engine/canvas/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/CanvasSystem.h"

namespace engine {

int Screen::Width() { return CanvasSystem::Current().ScreenWidth(); }
int Screen::Height() { return CanvasSystem::Current().ScreenHeight(); }
Rect Screen::SafeArea() { return CanvasSystem::Current().ScreenSafeArea(); }
float Screen::Dpi() { return CanvasSystem::Current().ScreenDpi(); }

void Screen::SetSize(int width, int height) { CanvasSystem::Current().SetScreenSize(width, height); }
void Screen::SetSafeArea(const Rect& area) { CanvasSystem::Current().SetScreenSafeArea(area); }
void Screen::SetDpi(float dpi) { CanvasSystem::Current().SetScreenDpi(dpi); }

bool Screen::SafeAreaAnchors(const Rect& safeArea, const Rect& pixelRect, Vector2& anchorMin, Vector2& anchorMax) {
  const float values[] = {safeArea.x, safeArea.y, safeArea.width, safeArea.height, pixelRect.width, pixelRect.height};
  if (!std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); })) return false;
  if (pixelRect.width <= 0.0f || pixelRect.height <= 0.0f) return false;
  // Only the canvas size is used, not its position. A safe area at y 96 with height 1728 on a 1080
  // by 1920 canvas gives vertical anchors 96 / 1920 = 0.05 and 1824 / 1920 = 0.95.
  anchorMin = {safeArea.x / pixelRect.width, safeArea.y / pixelRect.height};
  anchorMax = {(safeArea.x + safeArea.width) / pixelRect.width, (safeArea.y + safeArea.height) / pixelRect.height};
  return true;
}

}  // namespace engine
