/*
 * Loads libcurl on first use and fills a table with its functions. Initialisation goes through
 * that table, so it runs only when the lookup succeeded; a failure at either step is kept as text
 * for later callers.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace engine::detail {

namespace {

LoadedFunctions<CurlLibrary> Load() {
  LoadedFunctions<CurlLibrary> loaded;
  SharedLibrary library("libcurl.so.4", "libcurl");
#define ENGINE_CURL_RESOLVE(function) library.Resolve(loaded.table.function, "curl_" #function);
  ENGINE_CURL_FUNCTIONS(ENGINE_CURL_RESOLVE)
#undef ENGINE_CURL_RESOLVE
  if (!library.Ok()) {
    loaded.error = library.Error();
  } else if (loaded.table.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    loaded.error = "libcurl could not be initialised";
  }
  return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& error) {
  // The language runs this initialiser once, and concurrent first callers wait for it.
  static const LoadedFunctions<CurlLibrary> loaded = Load();
  return loaded.Get(error);
}

}  // namespace engine::detail
