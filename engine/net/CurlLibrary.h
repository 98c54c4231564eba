#pragma once

#include <curl/curl.h>

#include <string>

namespace engine::detail {

// Every libcurl function the HTTP client calls, by its name without the "curl_" prefix.
#define ENGINE_CURL_FUNCTIONS(X) \
  X(global_init)                 \
  X(easy_init)                   \
  X(easy_cleanup)                \
  X(easy_setopt)                 \
  X(easy_getinfo)                \
  X(easy_strerror)               \
  X(slist_append)                \
  X(slist_free_all)              \
  X(multi_init)                  \
  X(multi_cleanup)               \
  X(multi_add_handle)            \
  X(multi_remove_handle)         \
  X(multi_perform)               \
  X(multi_info_read)             \
  X(multi_strerror)

/// libcurl, loaded when the first HTTP client is made rather than when the program starts: with what it depends on
/// (TLS, Kerberos, LDAP, SSH...) it is over twenty shared libraries, which every start would otherwise map and
/// relocate although a headless race never fetches anything. The library is the one of the ABI the program was
/// compiled against (libcurl.so.4).
struct CurlLibrary {
#define ENGINE_CURL_POINTER(function) decltype(&::curl_##function) function = nullptr;
  ENGINE_CURL_FUNCTIONS(ENGINE_CURL_POINTER)
#undef ENGINE_CURL_POINTER

  /// The loaded library, initialised (`curl_global_init`), or null (with `error` saying why) when it, one of its
  /// functions or its initialisation is missing. Loaded once per process; later calls return the same table or the
  /// same failure. Thread-safe.
  static const CurlLibrary* Get(std::string& error);
};

}  // namespace engine::detail
