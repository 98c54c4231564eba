#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Engine;

/// Steps an engine frame after frame as fast as the machine allows, on the tick clock: a run is exact and
/// repeatable. Stops when the platform asks to quit, when `stopWhen` holds, or after `maxFrames`.
class HeadlessDriver {
 public:
  explicit HeadlessDriver(Engine& engine) : engine_(engine) {}

  /// Returns the number of frames stepped. Sends the application quit message at the end.
  std::int64_t Run(std::int64_t maxFrames, const std::function<bool()>& stopWhen = {});

 private:
  Engine& engine_;
};

}  // namespace engine
