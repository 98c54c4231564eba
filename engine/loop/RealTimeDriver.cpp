/*
 * Measures the time between frames with a steady clock, steps the engine by it, and sleeps for
 * what is left of the frame budget.
 */
#include "engine/loop/RealTimeDriver.h"

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"

namespace engine {

std::int64_t RealTimeDriver::Run(const std::function<bool()>& beforeFrame, std::int64_t maxFrames) {
  using Clock = std::chrono::steady_clock;
  std::int64_t frames = 0;
  Clock::time_point last = Clock::now();
  while (!Application::GetPlatform().IsQuitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
    if (beforeFrame && !beforeFrame()) break;
    // Taken after beforeFrame, so the time spent there is part of this frame's elapsed time but
    // does not count against its budget.
    const Clock::time_point now = Clock::now();
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count();
    last = now;
    // The multiplication comes first because integer division would turn a frame shorter than a
    // second into 0.
    engine_.Step(static_cast<Ticks>(elapsed * kTicksPerSecond / 1'000'000'000));
    ++frames;

    const int rate = Application::GetPlatform().TargetFrameRate();
    const auto frameBudget = std::chrono::nanoseconds(1'000'000'000 / (rate > 0 ? rate : 60));
    const auto spent = Clock::now() - now;
    if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
  }
  engine_.SendApplicationQuit();
  return frames;
}

}  // namespace engine
