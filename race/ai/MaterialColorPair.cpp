/*
 * Finds a shirt texture's colour by a linear scan that compares texture pointers, not contents.
 */
#include "race/ai/MaterialColorPair.h"

engine::Color MaterialColorPair::GetColorOfTexture(const std::shared_ptr<engine::Texture2D>& texture) const {
  for (const MatColorPair& pair : colors) {
    if (pair.texture == texture) return pair.color;
  }
  return engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
}
