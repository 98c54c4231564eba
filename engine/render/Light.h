#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Whether a light casts shadows: hard edges, or soft (blurred) ones.
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

/// The scene's sun: a directional light shining along the object's forward axis. Lit materials get
/// ambient + colour × intensity × max(0, n · -forward). The first active and enabled light lights the scene; with
/// none, lit materials show their colour unshaded.
class Light final : public Behaviour {
  ENGINE_TYPE(Light)

  /// The light that lights the scene, or null.
  static Light* Sun();

  Color GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  LightShadows Shadows() const { return shadows_; }
  void SetShadows(LightShadows shadows) { shadows_ = shadows; }
  /// The light every lit surface gets from all around, whatever its facing.
  Color Ambient() const { return ambient_; }
  void SetAmbient(const Color& ambient) { ambient_ = ambient; }
  /// The direction the light travels in, world space (unit length).
  Vector3 Direction() const;

  void Describe(FieldVisitor& visitor) override;

 private:
  Color color_{1.0f, 0.957f, 0.839f, 1.0f};
  float intensity_ = 1.0f;
  LightShadows shadows_ = LightShadows::None;
  Color ambient_{0.4f, 0.4f, 0.45f, 1.0f};
};

}  // namespace engine
