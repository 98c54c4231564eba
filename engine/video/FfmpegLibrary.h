#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace engine::detail {

// Every FFmpeg function the decoder calls, with the library it lives in.
#define ENGINE_FFMPEG_FUNCTIONS(X)          \
  X(avutil, av_strerror)                    \
  X(avutil, av_log_set_level)               \
  X(avutil, av_frame_alloc)                 \
  X(avutil, av_frame_free)                  \
  X(avutil, av_frame_unref)                 \
  X(avcodec, av_packet_alloc)               \
  X(avcodec, av_packet_free)                \
  X(avcodec, av_packet_unref)               \
  X(avcodec, avcodec_alloc_context3)        \
  X(avcodec, avcodec_free_context)          \
  X(avcodec, avcodec_parameters_to_context) \
  X(avcodec, avcodec_open2)                 \
  X(avcodec, avcodec_send_packet)           \
  X(avcodec, avcodec_receive_frame)         \
  X(avcodec, avcodec_flush_buffers)         \
  X(avformat, avformat_open_input)          \
  X(avformat, avformat_close_input)         \
  X(avformat, avformat_find_stream_info)    \
  X(avformat, av_find_best_stream)          \
  X(avformat, av_read_frame)                \
  X(avformat, av_seek_frame)                \
  X(swscale, sws_getCachedContext)          \
  X(swscale, sws_scale)                     \
  X(swscale, sws_freeContext)

/// FFmpeg's libraries, loaded the first time a video is opened rather than when the program starts: they and what
/// they depend on are over a hundred shared libraries, which every start would otherwise map and relocate although
/// most runs never play a clip. The libraries are those of the major versions the program was compiled against.
struct FfmpegLibrary {
#define ENGINE_FFMPEG_POINTER(library, function) decltype(&::function) function = nullptr;
  ENGINE_FFMPEG_FUNCTIONS(ENGINE_FFMPEG_POINTER)
#undef ENGINE_FFMPEG_POINTER

  /// The loaded libraries, or null (with `error` saying why) when one of them or one of its functions is missing.
  /// Loaded once per process; later calls return the same table or the same failure.
  static const FfmpegLibrary* Get(std::string& error);
};

}  // namespace engine::detail
