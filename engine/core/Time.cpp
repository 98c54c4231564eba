/*
 * Reads the current engine's clock on every call and converts its whole ticks to seconds only on
 * the way out. Current time and delta time switch to the fixed clock's values while a fixed step
 * runs.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
const Clock& clock() { return Engine::Current().GetClock(); }
float Seconds(Ticks ticks) { return static_cast<float>(TicksToSeconds(ticks)); }
}  // namespace

// A float's steps grow with the value: after a day (86,400 s) they are 1/128 s, where the double
// stays fine.
float Time::CurrentTime() { return static_cast<float>(CurrentTimeAsDouble()); }

double Time::CurrentTimeAsDouble() {
  const Clock& c = clock();
  return TicksToSeconds(c.inFixedStep ? c.fixedClockTicks : c.scaledTicks);
}

float Time::DeltaTime() {
  const Clock& c = clock();
  return Seconds(c.inFixedStep ? c.fixedTicks : c.deltaTicks);
}

float Time::UnscaledDeltaTime() { return Seconds(clock().unscaledDeltaTicks); }
float Time::UnscaledTime() { return Seconds(clock().unscaledTicks); }
float Time::FixedDeltaTime() { return Seconds(clock().fixedTicks); }

void Time::SetFixedDeltaTime(float seconds) {
  const Ticks ticks = SecondsToTicks(seconds);
  // Checked after rounding, so a positive value under half a tick is ignored as well; 0.02 s
  // becomes 28,800 ticks.
  if (ticks > 0) Engine::Current().GetClock().fixedTicks = ticks;
}

float Time::FixedTime() { return Seconds(clock().fixedClockTicks); }
float Time::TimeScale() { return clock().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Current().GetClock().timeScale = std::max(scale, 0.0f); }
std::int64_t Time::FrameCount() { return clock().frameCount; }
float Time::RealtimeSinceStartup() { return Seconds(clock().realTicks); }
bool Time::InFixedTimeStep() { return clock().inFixedStep; }

}  // namespace engine
