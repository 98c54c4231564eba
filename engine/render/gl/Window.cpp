/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL events into the engine's
 * input, focus, pause and size calls. Open starts SDL's video subsystem, then creates the window,
 * the context and the GL function table in that order, and on failure undoes the steps taken and
 * returns null. PumpEvents drains the event queue through HandleEvent. Mouse positions pass
 * through ToScreen, which depends on the sizes that UpdateSize keeps current.
 */
#include "engine/render/gl/Window.h"

#include <algorithm>
#include <cstring>

#include "engine/canvas/Screen.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/gl/SdlClipboard.h"
#include "engine/render/gl/SdlLibrary.h"

namespace engine {

namespace {

// Letters and digits are mapped by their distance from the first one, so KeyCode must list them
// consecutively, as SDL does: 'c' is 2 past 'a' and becomes KeyCode::A + 2. The back key of a
// mobile device acts as Escape. Keys outside the mapping give None, which HandleEvent drops.
KeyCode MapKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  switch (key) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    default:
      return KeyCode::None;
  }
}

// Buttons beyond the three mapped ones give -1, which HandleEvent ignores.
int MapButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

/// The loaded library; only called once `Window::Open` has loaded it.
const detail::SdlLibrary& Sdl() { return *detail::SdlLibrary::IfLoaded(); }

std::string SdlError(const char* what) { return std::string(what) + ": " + Sdl().GetError(); }

// Handed to the GL loader as a plain function; SDL expects a current context when it is called,
// which creating the context provides.
void* LookUp(const char* name) { return Sdl().GL_GetProcAddress(name); }

void ReleaseVideo() {
  Sdl().QuitSubSystem(SDL_INIT_VIDEO);
  // With the last subsystem gone, SDL also releases what they share (its message-bus connection among others).
  if (Sdl().WasInit(SDL_INIT_EVERYTHING) == 0) Sdl().Quit();
}

}  // namespace

std::unique_ptr<Window> Window::Open(const Options& options, std::string* error) {
  auto fail = [&](std::string reason) -> std::unique_ptr<Window> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  if (std::string reason; !detail::SdlLibrary::Get(reason)) return fail("no display: " + reason);
  // A running video subsystem is taken as the sign of an open window, so one window can exist at a
  // time.
  if (Sdl().WasInit(SDL_INIT_VIDEO) != 0) return fail("a window is already open");
  if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // Read before ReleaseVideo, whose own SDL calls may replace or clear the error text.
    std::string reason = SdlError("no display");
    ReleaseVideo();
    return fail(reason);
  }
  const char* driver = Sdl().GetCurrentVideoDriver();
  const std::string driverName = driver ? driver : "";
  // These drivers show nothing on a screen, so they are accepted only for a window that is meant
  // to be hidden.
  if (!options.hidden && (driverName == "offscreen" || driverName == "dummy")) {
    ReleaseVideo();
    return fail("no display: only the '" + driverName + "' video driver is available");
  }

  // SDL uses these attributes when it creates the window and the context, so they must be set
  // before both.
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  const int width = std::max(options.width, 1);
  const int height = std::max(options.height, 1);
  SDL_Window* sdlWindow =
      Sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!sdlWindow) {
    std::string reason = SdlError("cannot create the window");
    ReleaseVideo();
    return fail(reason);
  }
  SDL_GLContext context = Sdl().GL_CreateContext(sdlWindow);
  if (!context) {
    std::string reason = SdlError("no OpenGL 3.3 core context");
    Sdl().DestroyWindow(sdlWindow);
    ReleaseVideo();
    return fail(reason);
  }

  // From here the Window owns the SDL window and the context, so an early return cleans up through
  // its destructor; calling ReleaseVideo by hand as well would release the subsystem twice.
  std::unique_ptr<Window> window(new Window());
  window->options_ = options;
  window->window_ = sdlWindow;
  window->context_ = context;
  window->videoDriver_ = driverName;
  std::string missing;
  if (!window->gl_.Load(&LookUp, &missing)) return fail("the GL context lacks " + missing);
  const auto* renderer = reinterpret_cast<const char*>(window->gl_.GetString(GL_RENDERER));
  window->glRenderer_ = renderer ? renderer : "";
  Sdl().GL_SetSwapInterval(options.vsync ? 1 : 0);
  window->UpdateSize();
  Application::GetPlatform().InstallClipboard(&SdlClipboard::Instance());
  return window;
}

// Undoes Open in reverse order: the context goes before the window it was made for, and the video
// subsystem goes last.
Window::~Window() {
  if (context_) Sdl().GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) Sdl().DestroyWindow(window_);
  ReleaseVideo();
}

// A close request is remembered, so after one this keeps returning false on later calls too.
bool Window::PumpEvents() {
  SDL_Event event;
  while (Sdl().PollEvent(&event)) HandleEvent(event);
  return !closeRequested_;
}

void Window::SwapBuffers() { Sdl().GL_SwapWindow(window_); }

// Keeps two sizes: the drawable in pixels, used for rendering, and the window in points, the unit
// of SDL's mouse positions; on high-density displays they differ. Each is at least 1, so that
// ToScreen does not divide by zero. Open calls this too, possibly before an engine exists, hence
// the check ahead of Screen::SetSize.
void Window::UpdateSize() {
  int drawableWidth = 0;
  int drawableHeight = 0;
  Sdl().GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
  Sdl().GetWindowSize(window_, &pointWidth_, &pointHeight_);
  width_ = std::max(drawableWidth, 1);
  height_ = std::max(drawableHeight, 1);
  pointWidth_ = std::max(pointWidth_, 1);
  pointHeight_ = std::max(pointHeight_, 1);
  if (Engine::HasCurrent()) Screen::SetSize(width_, height_);
}

// Scales points to pixels and turns y to count up from the bottom: with 800 x 600 points over 1600
// x 1200 pixels, (100, 50) becomes (200, 1100).
Vector2 Window::ToScreen(float x, float y) const {
  const float sx = static_cast<float>(width_) / static_cast<float>(pointWidth_);
  const float sy = static_cast<float>(height_) / static_cast<float>(pointHeight_);
  return {x * sx, static_cast<float>(height_) - y * sy};
}

// SDL can report one change through several events, such as hidden and minimised, or shown and
// restored; only a real change of state reaches the engine.
void Window::SetMinimised(bool minimised) {
  if (minimised_ == minimised) return;
  minimised_ = minimised;
  if (Engine::HasCurrent()) Engine::Current().SendApplicationPause(minimised);
}

void Window::HandleEvent(const SDL_Event& event) {
  InputSystem& input = Input::Current();
  switch (event.type) {
    case SDL_QUIT:
      // The request is passed on in two ways: through the result of PumpEvents and through the
      // application's own quit call.
      closeRequested_ = true;
      Application::Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetMinimised(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetMinimised(false);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested_ = true;
          Application::Quit();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (Engine::HasCurrent()) Engine::Current().SendApplicationFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (Engine::HasCurrent()) Engine::Current().SendApplicationFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          SetMinimised(true);
          break;
        case SDL_WINDOWEVENT_HIDDEN:
          if (!options_.hidden) SetMinimised(true);  // a window opened hidden is drawn all the same
          break;
        // Maximising counts as a return too, since a minimised window can go straight to
        // maximised.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          SetMinimised(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateSize();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = MapButton(event.button.button);
      if (button < 0) break;
      const Vector2 at = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        input.InjectPointerDown(at, button);
      } else {
        input.InjectPointerUp(at, button);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      input.InjectPointerMove(ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Normalised to the window; SDL also sends the first finger as the primary mouse button, which makes the tap.
      const Vector2 at{event.tfinger.x * static_cast<float>(width_),
                       (1.0f - event.tfinger.y) * static_cast<float>(height_)};
      const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
      input.InjectTouch(static_cast<int>(event.tfinger.fingerId), at, phase);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key makes SDL repeat the down event; dropping the repeats gives one down per press,
      // and one tap per press of the space bar.
      if (event.key.repeat) break;
      const KeyCode key = MapKey(event.key.keysym.sym);
      if (key == KeyCode::None) break;
      if (event.type == SDL_KEYDOWN) {
        input.InjectKeyDown(key);
        // The space bar plays a tap in the middle of the screen, as a finger would.
        if (key == KeyCode::Space) {
          input.InjectTap({static_cast<float>(width_) * 0.5f, static_cast<float>(height_) * 0.5f});
        }
      } else {
        input.InjectKeyUp(key);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
