#include "engine/render/gl/SdlClipboard.h"

#include "engine/diagnostics/Log.h"

#include <SDL2/SDL.h>

namespace engine {
SdlClipboard& SdlClipboard::Instance() {
  static SdlClipboard* const clipboard = new SdlClipboard();
  return *clipboard;
}

void SdlClipboard::SetText(std::string_view text) {
  withoutVideo = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (SDL_SetClipboardText(withoutVideo.c_str()) != 0) Log::Warning("Cannot copy to the clipboard: {}", SDL_GetError());
}

std::string SdlClipboard::Text() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return withoutVideo;
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string copy = text;
  SDL_free(text);
  return copy;
}
}  // namespace engine
