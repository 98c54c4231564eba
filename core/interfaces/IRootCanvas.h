#pragma once

namespace engine {
class Canvas;
}

namespace Corvane::Core {
/// One root canvas of the window manager (not a module).
class IRootCanvas {
 public:
  virtual ~IRootCanvas() = default;

  virtual engine::Canvas* Canvas() const = 0;
};
}  // namespace Corvane::Core
