#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

/// Clips the object's children to its rectangle: they are drawn and hit only inside it.
class Mask final : public Behaviour {
  ENGINE_TYPE(Mask)

  /// Whether the masking graphic itself is drawn.
  bool ShowMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }

  void Describe(FieldVisitor& visitor) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
