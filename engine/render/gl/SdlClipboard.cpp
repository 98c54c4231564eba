/*
 * Routes text to SDL while its video subsystem is up and to a string member otherwise, deciding
 * anew on each call.
 */
#include "engine/render/gl/SdlClipboard.h"

#include "engine/diagnostics/Log.h"
#include "engine/render/gl/SdlLibrary.h"

namespace engine {
SdlClipboard& SdlClipboard::Instance() {
  static SdlClipboard* const clipboard = new SdlClipboard();
  return *clipboard;
}

void SdlClipboard::SetText(std::string_view text) {
  // Kept in either case; the copy also supplies the terminating null that a string_view may lack.
  withoutVideo = text;
  const detail::SdlLibrary* sdl = detail::SdlLibrary::IfLoaded();
  if (!sdl || sdl->WasInit(SDL_INIT_VIDEO) == 0) return;
  if (sdl->SetClipboardText(withoutVideo.c_str()) != 0)
    Log::Warning("Cannot copy to the clipboard: {}", sdl->GetError());
}

std::string SdlClipboard::Text() {
  const detail::SdlLibrary* sdl = detail::SdlLibrary::IfLoaded();
  if (!sdl || sdl->WasInit(SDL_INIT_VIDEO) == 0) return withoutVideo;
  char* text = sdl->GetClipboardText();
  if (text == nullptr) return {};
  // SDL allocated the text, so it is copied before SDL's own free releases it.
  std::string copy = text;
  sdl->free(text);
  return copy;
}
}  // namespace engine
