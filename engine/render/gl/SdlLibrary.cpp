/*
 * Fills a table of SDL function pointers once and publishes it for callers that must not trigger
 * loading.
 */
#include "engine/render/gl/SdlLibrary.h"

#include <atomic>

#include "engine/platform/SharedLibrary.h"

namespace engine::detail {

namespace {

std::atomic<const SdlLibrary*> loadedTable{nullptr};

LoadedFunctions<SdlLibrary> Load() {
  LoadedFunctions<SdlLibrary> loaded;
  SharedLibrary library("libSDL2-2.0.so.0", "SDL");
#define ENGINE_SDL_RESOLVE(function) library.Resolve(loaded.table.function, "SDL_" #function);
  // For GetError this expands to a Resolve call on loaded.table.GetError with the name
  // "SDL_GetError".
  ENGINE_SDL_FUNCTIONS(ENGINE_SDL_RESOLVE)
#undef ENGINE_SDL_RESOLVE
  loaded.error = library.Error();
  return loaded;
}

}  // namespace

const SdlLibrary* SdlLibrary::Get(std::string& error) {
  static const LoadedFunctions<SdlLibrary> loaded = Load();
  const SdlLibrary* table = loaded.Get(error);
  // Release pairs with the acquire in IfLoaded, so a thread that sees the pointer also sees the
  // filled table.
  if (table) loadedTable.store(table, std::memory_order_release);
  return table;
}

const SdlLibrary* SdlLibrary::IfLoaded() { return loadedTable.load(std::memory_order_acquire); }

}  // namespace engine::detail
