#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace leaprun_app {

/// What a program runs in its window, besides the engine's own frames.
struct WindowedRun {
  /// The window's title.
  std::string title = "Leaprun";
  /// How long the loop runs in wall-clock seconds; 0 or less runs until the window closes.
  float seconds = 0.0f;
  /// Builds what the window shows, once the window and its renderer exist (so every object created gets its view).
  /// False stops the run; it has written why.
  std::function<bool(engine::Renderer& renderer, std::ostream& out)> start;
  /// Runs after each frame; false ends the loop (the run still ends normally).
  std::function<bool(std::ostream& out)> afterFrame;
};

/// Opens the window and its renderer, runs `run.start`, then steps `engine` once per display frame (about 60 a
/// second, sleeping off what is left of each) until the window closes, the application asks to quit, `run.seconds`
/// ran out or `run.afterFrame` says stop. Returns 0, or 1 when the window, the renderer or the start failed (the
/// reason written to `out`). One last frame after the renderer is gone lets the engine forget its hook.
int RunWindowed(engine::Engine& engine, const WindowedRun& run, std::ostream& out);

}  // namespace leaprun_app
