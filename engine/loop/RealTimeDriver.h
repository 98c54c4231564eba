#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Engine;

/// Steps an engine with the wall clock: each frame is as long as the time that really passed since the last one,
/// and the driver sleeps to hold the platform's target frame rate (60 when none is set). `beforeFrame` runs first in
/// each frame (a window pumps its events there and may ask to stop by returning false).
class RealTimeDriver {
 public:
  explicit RealTimeDriver(Engine& engine) : engine_(engine) {}

  /// Runs until the platform asks to quit, `beforeFrame` returns false, or `maxFrames` (0: no limit) ran.
  std::int64_t Run(const std::function<bool()>& beforeFrame = {}, std::int64_t maxFrames = 0);

 private:
  Engine& engine_;
};

}  // namespace engine
