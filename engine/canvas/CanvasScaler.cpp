/*
 * Derives one scale factor from the screen and stores it in the root canvas on the same object.
 * Handle reads the screen's size and density from the canvas system and passes them to
 * ComputeScaleFactor, whose result depends only on those arguments and the settings. Enabling
 * updates the canvas's root rect at once as well as marking the layout dirty; disabling only marks
 * it.
 */
#include "engine/canvas/CanvasScaler.h"

#include "engine/assets/FieldVisitor.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/math/Mathf.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize, float dpi) const {
  float factor = 1.0f;
  switch (scaleMode_) {
    case ScaleMode::ConstantPixelSize:
      factor = scaleFactor_;
      break;
    case ScaleMode::ScaleWithScreenSize: {
      const bool usable =
          screenSize.x > 0.0f && screenSize.y > 0.0f && referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f;
      if (!usable) break;
      const float logWidth = std::log2(screenSize.x / referenceResolution_.x);
      const float logHeight = std::log2(screenSize.y / referenceResolution_.y);
      switch (matchMode_) {
        case ScreenMatchMode::MatchWidthOrHeight:
          // Blending logarithms lets opposite ratios cancel: a 1600x300 screen on an 800x600
          // reference has logs 1 and -1, so a match of 0.5 gives 2^0 = 1, where averaging 2 and
          // 0.5 would give 1.25.
          factor = std::exp2(Mathf::Lerp(logWidth, logHeight, match_));
          break;
        case ScreenMatchMode::Expand:
          // The smaller ratio keeps the scaled reference inside the screen on both axes: 1600x900
          // over 800x600 gives min(2, 1.5) = 1.5, and Shrink gives 2.
          factor = std::min(screenSize.x / referenceResolution_.x, screenSize.y / referenceResolution_.y);
          break;
        case ScreenMatchMode::Shrink:
          factor = std::max(screenSize.x / referenceResolution_.x, screenSize.y / referenceResolution_.y);
          break;
      }
      break;
    }
    case ScaleMode::ConstantPhysicalSize: {
      const float screenDpi = dpi > 0.0f ? dpi : fallbackScreenDpi_;
      if (defaultSpriteDpi_ > 0.0f) factor = screenDpi / defaultSpriteDpi_;
      break;
    }
  }
  // Also catches a zero or negative scaleFactor_, so callers get a finite, positive factor.
  return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

void CanvasScaler::Handle() {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->IsRootCanvas()) return;
  const CanvasSystem& system = CanvasSystem::Current();
  const Vector2 screen{static_cast<float>(system.ScreenWidth()), static_cast<float>(system.ScreenHeight())};
  const float factor = ComputeScaleFactor(screen, system.ScreenDpi());
  if (factor != canvas->ScaleFactor()) canvas->scaleFactor_ = factor;
}

void CanvasScaler::OnEnable() {
  MarkLayoutDirty();
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->UpdateRootRect();
}

void CanvasScaler::OnDisable() { MarkLayoutDirty(); }

void CanvasScaler::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  MarkLayoutDirty();  // the visitor may write the settings
  visitor.Field("uiScaleMode", scaleMode_);
  visitor.Field("scaleFactor", scaleFactor_);
  visitor.Field("referenceResolution", referenceResolution_);
  visitor.Field("screenMatchMode", matchMode_);
  visitor.Field("matchWidthOrHeight", match_);
  visitor.Field("defaultSpriteDPI", defaultSpriteDpi_);
  visitor.Field("fallbackScreenDPI", fallbackScreenDpi_);
}

}  // namespace engine
