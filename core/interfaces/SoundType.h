/*
 * Sorts sounds into effects and music, under fixed numbers.
 */
#pragma once

#include <cstdint>

namespace Corvane::Core {
enum class SoundType : std::int32_t {
  SFX = 0,
  Music = 1,
};
}
