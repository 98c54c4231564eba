/*
 * Owns the window and renderer around a caller's run and paces the engine's frames by the wall
 * clock until something ends the loop.
 */
#include "WindowedRun.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "LeakSuppressions.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Window.h"

namespace leaprun_app {

int RunWindowed(engine::Engine& engine, const WindowedRun& run, std::ostream& out) {
  using Clock = std::chrono::steady_clock;
  KeepGlDriverLoaded();
  engine::Window::Options windowOptions;
  windowOptions.title = run.title;
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Open(windowOptions, &error);
  if (!window) {
    out << "cannot open a window: " << error << "\n";
    return 1;
  }
  {
    // Lives in an inner block so that it is destroyed before the window it draws in and before the
    // last Step below.
    engine::Renderer renderer(engine, window.get());
    if (!renderer.IsActive()) {
      out << "cannot draw in the window: " << renderer.Error() << "\n";
      return 1;
    }
    if (run.start && !run.start(renderer, out)) return 1;
    // Counted from after the start callback, so loading time does not shorten the run; 2.5 seconds
    // becomes 2500 ms.
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<std::int64_t>(run.seconds * 1000.0f));
    // Events are pumped first on each pass, so a frame sees the latest input and a closed window
    // gets no further frame.
    while (window->PumpEvents() && !engine::Application::IsQuitRequested() &&
           (run.seconds <= 0.0f || Clock::now() < end)) {
      const Clock::time_point frameStart = Clock::now();
      engine.Step();
      if (run.afterFrame && !run.afterFrame(out)) break;
      std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
    }
  }
  engine.Step();  // the frame that forgets the renderer's hook
  return 0;
}

}  // namespace leaprun_app
