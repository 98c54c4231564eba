#pragma once

#include <cstdint>

#include "engine/core/Ticks.h"

namespace engine {

/// The engine's tick clock: scaled game time, unscaled time, the fixed-step clock and the frame count.
/// Written by the engine loop only; read through `Time`.
struct Clock {
  Ticks frameTicks = kTicksPerSecond / 60;        ///< the frame length a headless step uses
  Ticks fixedTicks = kTicksPerSecond / 50;        ///< the fixed step
  Ticks maximumDeltaTicks = kTicksPerSecond / 3;  ///< longer frames are cut to this

  Ticks scaledTicks = 0;    ///< game time
  Ticks unscaledTicks = 0;  ///< game time ignoring the time scale (still capped per frame)
  Ticks realTicks = 0;      ///< the time the driver fed in, uncapped
  Ticks fixedClockTicks = 0;
  Ticks deltaTicks = 0;          ///< this frame's scaled length
  Ticks unscaledDeltaTicks = 0;  ///< this frame's unscaled length
  float timeScale = 1.0f;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine
