#include "engine/video/FfmpegLibrary.h"

#include <dlfcn.h>

#include <string_view>

namespace engine::detail {

namespace {

#define ENGINE_FFMPEG_STRINGIFY(x) #x
#define ENGINE_FFMPEG_SONAME(name, major) "lib" name ".so." ENGINE_FFMPEG_STRINGIFY(major)

struct Loaded {
  FfmpegLibrary table;
  std::string error;
  bool ok = false;
};

/// Opens `soname`, kept open for the rest of the process; null with `error` set when it cannot be.
void* Open(const char* soname, std::string& error) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("cannot load FFmpeg: ") + (why ? why : soname);
  }
  return handle;
}

Loaded Load() {
  Loaded loaded;
  void* const avutil = Open(ENGINE_FFMPEG_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), loaded.error);
  if (!avutil) return loaded;
  void* const avcodec = Open(ENGINE_FFMPEG_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), loaded.error);
  if (!avcodec) return loaded;
  void* const avformat = Open(ENGINE_FFMPEG_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), loaded.error);
  if (!avformat) return loaded;
  void* const swscale = Open(ENGINE_FFMPEG_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR), loaded.error);
  if (!swscale) return loaded;
#define ENGINE_FFMPEG_RESOLVE(library, function)                                              \
  loaded.table.function = reinterpret_cast<decltype(&::function)>(dlsym(library, #function)); \
  if (!loaded.table.function) {                                                               \
    loaded.error = "cannot load FFmpeg: lib" #library " has no " #function;                   \
    return loaded;                                                                            \
  }
  ENGINE_FFMPEG_FUNCTIONS(ENGINE_FFMPEG_RESOLVE)
#undef ENGINE_FFMPEG_RESOLVE
  loaded.ok = true;
  return loaded;
}

}  // namespace

const FfmpegLibrary* FfmpegLibrary::Get(std::string& error) {
  static const Loaded loaded = Load();
  if (!loaded.ok) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.table;
}

}  // namespace engine::detail
