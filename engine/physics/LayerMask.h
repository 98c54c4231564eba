#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// A set of the 32 layers as a bit mask, and the project's table of layer names. Layers 0, 1, 2, 4 and 5 are named
/// "Default", "TransparentFX", "Ignore Raycast", "Water" and "UI"; the game names the others at start-up.
struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int mask) : value(mask) {}    // NOLINT(google-explicit-constructor): masks are ints everywhere
  constexpr operator int() const { return value; }  // NOLINT(google-explicit-constructor)

  /// The layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  /// The name of a layer, or "" for an unnamed or invalid one.
  static std::string LayerToName(int layer);
  /// The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);

  /// Names (or, with "", unnames) a layer of the project's table. Layers outside 0..31 are ignored.
  static void SetLayerName(int layer, std::string name);
  /// Restores the built-in names.
  static void ResetForTests();
};

}  // namespace engine
