#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/render/gl/GlApi.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

/// The game's window on SDL2 with an OpenGL 3.3 core context, and the bridge from window-system events to the engine:
/// quit asks the platform to quit; focus changes and minimising / restoring reach the behaviours as application
/// focus and pause; mouse, touch and keys are injected into the current input system (a click or the space bar is a
/// tap, Escape is the back key); size changes resize the screen the canvases fill. Opening it installs the desktop's
/// clipboard (`SdlClipboard`) into the current platform. One window per process.
class Window {
 public:
  struct Options {
    std::string title = "Leaprun";
    /// Drawable size in pixels; the phone's portrait shape by default.
    int width = 540;
    int height = 960;
    bool resizable = true;
    /// Never shown: the frame is drawn off screen and read back (tests, benchmarks, screenshots). A hidden window
    /// may use SDL's display-less "offscreen" driver; a visible one refuses it, since nobody would see it.
    bool hidden = false;
    /// Wait for the display's refresh on each swap.
    bool vsync = false;
  };

  /// Opens a window and its GL context and sets the current engine's screen size to the drawable size when an engine
  /// is running. Null, with the reason in `error`, when there is no display, no GL 3.3 core context or no GL entry
  /// point.
  static std::unique_ptr<Window> Open(const Options& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Handles every pending window-system event. False once the window was asked to close (the platform's quit is
  /// requested too), so it serves as a real-time driver's per-frame callback.
  bool PumpEvents();
  /// Shows the frame drawn into the default framebuffer.
  void SwapBuffers();

  /// The drawable size in pixels (at least 1 x 1).
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsHidden() const { return options_.hidden; }
  bool IsMinimised() const { return minimised_; }
  bool CloseRequested() const { return closeRequested_; }
  /// The context's GL functions.
  const GlApi& Gl() const { return gl_; }
  /// "llvmpipe (LLVM ...)" and the like.
  const std::string& GlRenderer() const { return glRenderer_; }
  /// The SDL video driver in use ("x11", "wayland", "offscreen").
  const std::string& VideoDriver() const { return videoDriver_; }

  /// Handles one event as PumpEvents does (exposed so event mapping can be driven without a window system).
  void HandleEvent(const SDL_Event& event);

 private:
  Window() = default;
  void UpdateSize();
  /// Window coordinates (points, origin top-left) to screen pixels (origin bottom-left).
  Vector2 ToScreen(float x, float y) const;
  void SetMinimised(bool minimised);

  Options options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GlApi gl_;
  std::string glRenderer_;
  std::string videoDriver_;
  int width_ = 1;
  int height_ = 1;
  int pointWidth_ = 1;
  int pointHeight_ = 1;
  bool minimised_ = false;
  bool closeRequested_ = false;
};

}  // namespace engine
