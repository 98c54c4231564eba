#include "engine/render/gl/SdlLibrary.h"

#include <dlfcn.h>

#include <atomic>

namespace engine::detail {

namespace {

constexpr const char* sdlSoname = "libSDL2-2.0.so.0";

struct Loaded {
  SdlLibrary table;
  std::string error;
  bool ok = false;
};

std::atomic<const SdlLibrary*> loadedTable{nullptr};

Loaded Load() {
  Loaded loaded;
  // Kept open for the rest of the process.
  void* const library = dlopen(sdlSoname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    loaded.error = std::string("cannot load SDL: ") + (why ? why : sdlSoname);
    return loaded;
  }
#define ENGINE_SDL_RESOLVE(function)                                                                       \
  loaded.table.function = reinterpret_cast<decltype(&::SDL_##function)>(dlsym(library, "SDL_" #function)); \
  if (!loaded.table.function) {                                                                            \
    loaded.error = "cannot load SDL: it has no SDL_" #function;                                            \
    return loaded;                                                                                         \
  }
  ENGINE_SDL_FUNCTIONS(ENGINE_SDL_RESOLVE)
#undef ENGINE_SDL_RESOLVE
  loaded.ok = true;
  return loaded;
}

}  // namespace

const SdlLibrary* SdlLibrary::Get(std::string& error) {
  static const Loaded loaded = [] {
    Loaded result = Load();
    return result;
  }();
  if (!loaded.ok) {
    error = loaded.error;
    return nullptr;
  }
  loadedTable.store(&loaded.table, std::memory_order_release);
  return &loaded.table;
}

const SdlLibrary* SdlLibrary::IfLoaded() { return loadedTable.load(std::memory_order_acquire); }

}  // namespace engine::detail
