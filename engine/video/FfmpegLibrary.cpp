/*
 * Builds the table of FFmpeg function pointers on the first request. Load opens four libraries by
 * versioned file name, resolves each listed function into its table slot and keeps the error of
 * the first library that is not Ok. The static in Get makes concurrent first callers wait for that
 * one load.
 */
#include "engine/video/FfmpegLibrary.h"

#include <initializer_list>

#include "engine/platform/SharedLibrary.h"

namespace engine::detail {

namespace {

// Two macros are needed so that the version macro expands before # quotes it: a major of 60 gives
// "libavcodec.so.60".
#define ENGINE_FFMPEG_STRINGIFY(x) #x
#define ENGINE_FFMPEG_SONAME(name, major) "lib" name ".so." ENGINE_FFMPEG_STRINGIFY(major)

LoadedFunctions<FfmpegLibrary> Load() {
  LoadedFunctions<FfmpegLibrary> loaded;
  SharedLibrary avutil(ENGINE_FFMPEG_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), "FFmpeg");
  SharedLibrary avcodec(ENGINE_FFMPEG_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), "FFmpeg");
  SharedLibrary avformat(ENGINE_FFMPEG_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), "FFmpeg");
  SharedLibrary swscale(ENGINE_FFMPEG_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR), "FFmpeg");
#define ENGINE_FFMPEG_RESOLVE(library, function) library.Resolve(loaded.table.function, #function);
  ENGINE_FFMPEG_FUNCTIONS(ENGINE_FFMPEG_RESOLVE)
#undef ENGINE_FFMPEG_RESOLVE
  for (const SharedLibrary* library : {&avutil, &avcodec, &avformat, &swscale}) {
    if (!library->Ok()) {
      loaded.error = library->Error();
      break;
    }
  }
  return loaded;
}

}  // namespace

const FfmpegLibrary* FfmpegLibrary::Get(std::string& error) {
  static const LoadedFunctions<FfmpegLibrary> loaded = Load();
  return loaded.Get(error);
}

}  // namespace engine::detail
