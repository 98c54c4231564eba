#pragma once

#include <string_view>

#include "engine/math/Crc32.h"

namespace engine {

/// The hash animators use for state, parameter and tag names: the CRC-32 of the text's bytes, as a signed int.
struct AnimatorHash {
  static constexpr int Of(std::string_view text) { return static_cast<int>(Crc32(text)); }
};

/// A parameter name with its hash worked out once: a `constexpr` one at the call site spares the per-call hashing of
/// code that sets parameters every frame. Warnings still name the parameter.
struct AnimatorName {
  constexpr explicit AnimatorName(std::string_view name) : text(name), hash(AnimatorHash::Of(name)) {}
  std::string_view text;
  int hash;
};

}  // namespace engine
