#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace engine::detail {

// Every SDL function the window and the clipboard call, by its name without the "SDL_" prefix.
#define ENGINE_SDL_FUNCTIONS(X) \
  X(GetError)                   \
  X(free)                       \
  X(InitSubSystem)              \
  X(QuitSubSystem)              \
  X(WasInit)                    \
  X(Quit)                       \
  X(GetCurrentVideoDriver)      \
  X(CreateWindow)               \
  X(DestroyWindow)              \
  X(GetWindowSize)              \
  X(PollEvent)                  \
  X(GL_SetAttribute)            \
  X(GL_CreateContext)           \
  X(GL_DeleteContext)           \
  X(GL_GetProcAddress)          \
  X(GL_SetSwapInterval)         \
  X(GL_SwapWindow)              \
  X(GL_GetDrawableSize)         \
  X(SetClipboardText)           \
  X(GetClipboardText)

/// SDL, loaded when the first window is opened rather than when the program starts: with what it depends on (the
/// X11 and Wayland clients, the sound servers' libraries, the message bus...) it is dozens of shared libraries, which
/// every start would otherwise map and relocate although a headless run never opens a window. The library is the
/// one of the ABI the program was compiled against (libSDL2-2.0.so.0).
struct SdlLibrary {
#define ENGINE_SDL_POINTER(function) decltype(&::SDL_##function) function = nullptr;
  ENGINE_SDL_FUNCTIONS(ENGINE_SDL_POINTER)
#undef ENGINE_SDL_POINTER

  /// The loaded library, or null (with `error` saying why) when it or one of its functions is missing. Loaded once
  /// per process; later calls return the same table or the same failure.
  static const SdlLibrary* Get(std::string& error);
  /// The table when an earlier `Get` loaded it; null before, when nothing of SDL can be running.
  static const SdlLibrary* IfLoaded();
};

}  // namespace engine::detail
