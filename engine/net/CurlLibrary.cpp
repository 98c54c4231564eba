#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

namespace engine::detail {

namespace {

constexpr const char* curlSoname = "libcurl.so.4";

struct Loaded {
  CurlLibrary table;
  std::string error;
  bool ok = false;
};

Loaded Load() {
  Loaded loaded;
  // Kept open for the rest of the process.
  void* const library = dlopen(curlSoname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    loaded.error = std::string("cannot load libcurl: ") + (why ? why : curlSoname);
    return loaded;
  }
#define ENGINE_CURL_RESOLVE(function)                                                                        \
  loaded.table.function = reinterpret_cast<decltype(&::curl_##function)>(dlsym(library, "curl_" #function)); \
  if (!loaded.table.function) {                                                                              \
    loaded.error = "cannot load libcurl: it has no curl_" #function;                                         \
    return loaded;                                                                                           \
  }
  ENGINE_CURL_FUNCTIONS(ENGINE_CURL_RESOLVE)
#undef ENGINE_CURL_RESOLVE
  if (loaded.table.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    loaded.error = "libcurl could not be initialised";
    return loaded;
  }
  loaded.ok = true;
  return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& error) {
  static const Loaded loaded = Load();
  if (!loaded.ok) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.table;
}

}  // namespace engine::detail
