/*
 * Copies materials and resolves colours by name: "_Color" goes to the main colour field, other
 * names to a linear search of the list.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Clone() const {
  // Fields are copied one by one, so a new field must be added here too. The texture stays shared,
  // while the colour list is duplicated.
  auto copy = std::make_shared<Material>();
  copy->shader = shader;
  copy->color = color;
  copy->mainTexture = mainTexture;
  copy->mainTextureScale = mainTextureScale;
  copy->mainTextureOffset = mainTextureOffset;
  copy->transparent = transparent;
  copy->colors = colors;
  copy->SetName(Name() + " (Instance)");
  return copy;
}

std::optional<Color> Material::FindColor(std::string_view name) const {
  if (name == "_Color") return color;
  for (const MaterialColor& entry : colors) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

Color Material::GetColor(std::string_view name) const { return FindColor(name).value_or(Color::black); }

void Material::SetColor(std::string_view name, const Color& value) {
  if (name == "_Color") {
    color = value;
    return;
  }
  for (MaterialColor& entry : colors) {
    if (entry.name == name) {
      entry.value = value;
      return;
    }
  }
  colors.push_back({std::string(name), value});
}

}  // namespace engine
