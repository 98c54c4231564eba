/*
 * Translates between layer names, layer numbers and bit masks through one table shared by the
 * whole program.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {

namespace {

constexpr int layerCount = 32;

std::array<std::string, layerCount> BuiltInNames() {
  std::array<std::string, layerCount> names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

std::array<std::string, layerCount>& Names() {
  // Built on first use, so calls made during static initialisation find a filled table.
  static std::array<std::string, layerCount> names = BuiltInNames();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings; without this test "" would match the first of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < layerCount; ++i) {
    // If two layers share a name, the lower number wins.
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= layerCount) return "";
  return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    // "Water" and "UI" give 1 << 4 | 1 << 5 = 48. The unsigned shift also keeps layer 31 well
    // defined.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= layerCount) return;
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetForTests() { Names() = BuiltInNames(); }

}  // namespace engine
