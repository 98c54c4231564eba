#pragma once

#include <string_view>

namespace engine {

/// The hash animators use for state, parameter and tag names: the CRC-32 of the text's bytes, as a signed int.
struct AnimatorHash {
  static int Of(std::string_view text);
};

}  // namespace engine
