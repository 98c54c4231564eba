#pragma once

#include "engine/canvas/LayoutDirty.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

/// Sets the scale factor of the root canvas on its object from the screen, so layouts authored for one resolution
/// fit others.
class CanvasScaler final : public Behaviour {
  ENGINE_TYPE(CanvasScaler)

  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode UiScaleMode() const { return scaleMode_; }
  void SetUiScaleMode(ScaleMode mode) {
    scaleMode_ = mode;
    MarkLayoutDirty();
  }
  /// The factor of ConstantPixelSize.
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor) {
    scaleFactor_ = factor;
    MarkLayoutDirty();
  }
  /// The resolution the layout was authored for (ScaleWithScreenSize).
  Vector2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 resolution) {
    referenceResolution_ = resolution;
    MarkLayoutDirty();
  }
  ScreenMatchMode GetScreenMatchMode() const { return matchMode_; }
  void SetScreenMatchMode(ScreenMatchMode mode) {
    matchMode_ = mode;
    MarkLayoutDirty();
  }
  /// 0 matches the width, 1 the height, between them a blend in log space.
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) {
    match_ = match;
    MarkLayoutDirty();
  }
  /// Dots per inch assumed for sprites and when the screen reports none (ConstantPhysicalSize).
  float DefaultSpriteDpi() const { return defaultSpriteDpi_; }
  void SetDefaultSpriteDpi(float dpi) {
    defaultSpriteDpi_ = dpi;
    MarkLayoutDirty();
  }
  float FallbackScreenDpi() const { return fallbackScreenDpi_; }
  void SetFallbackScreenDpi(float dpi) {
    fallbackScreenDpi_ = dpi;
    MarkLayoutDirty();
  }

  /// The factor this scaler gives for a screen of `screenSize` pixels and `dpi`. A screen or reference without
  /// area gives 1 rather than a zero or infinite factor.
  float ComputeScaleFactor(Vector2 screenSize, float dpi) const;
  /// Applies the factor to the canvas on this object.
  void Handle();

  void Describe(FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1.0f;
  Vector2 referenceResolution_{800.0f, 600.0f};
  ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0.0f;
  float defaultSpriteDpi_ = 96.0f;
  float fallbackScreenDpi_ = 96.0f;
};

}  // namespace engine
