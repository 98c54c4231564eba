#pragma once

#include <memory>

#include "engine/assets/Texture2D.h"

/// A racer's skin material: shared by the racer and the model that wears it, so changing its texture reskins the
/// model.
struct SkinMaterial {
  std::shared_ptr<const engine::Texture2D> mainTexture;
};
