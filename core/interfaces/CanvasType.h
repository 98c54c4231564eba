#pragma once

#include <cstdint>

namespace Corvane::Core {
/// The kinds of root canvas of the window manager.
enum class CanvasType : std::int32_t {
  Window = 0,
  HUD = 1,
};
}  // namespace Corvane::Core
