/*
 * Plays a video file through FFmpeg one picture at a time. Open finds the video stream, prepares
 * its decoder and gathers all FFmpeg objects in a Codec. DecodeNext feeds packets to the decoder
 * until a picture comes out, and Convert writes that picture into the texture as RGBA. At the end
 * of the file the decoder is drained, and only Rewind makes it accept packets again.
 */
#include "engine/video/VideoDecoder.h"

#include <mutex>
#include <utility>

#include "engine/assets/Texture2D.h"
#include "engine/video/FfmpegLibrary.h"

namespace engine {

namespace {

using detail::FfmpegLibrary;

std::string AvError(const FfmpegLibrary& av, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av.av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg's own log lines would go to stderr; every failure reaches the caller through the error texts instead.
void QuietLibraryLog(const FfmpegLibrary& av) {
  static std::once_flag once;
  std::call_once(once, [&av] { av.av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace

// Owns the FFmpeg objects. The free functions accept null members, so Open can return at any step
// and the destructor releases whatever exists by then.
struct VideoDecoder::Codec {
  explicit Codec(const FfmpegLibrary& library) : av(library) {}
  Codec(const Codec&) = delete;
  Codec& operator=(const Codec&) = delete;

  const FfmpegLibrary& av;
  AVFormatContext* format = nullptr;
  AVCodecContext* context = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scaler = nullptr;
  int stream = -1;
  double secondsPerTick = 0.0;
  std::int64_t startTicks = 0;

  ~Codec() {
    av.sws_freeContext(scaler);
    av.av_frame_free(&frame);
    av.av_packet_free(&packet);
    av.avcodec_free_context(&context);
    av.avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Codec> codec) : codec_(std::move(codec)) {}

VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& error) {
  const FfmpegLibrary* library = FfmpegLibrary::Get(error);
  if (!library) {
    error = path + ": " + error;
    return nullptr;
  }
  const FfmpegLibrary& av = *library;
  QuietLibraryLog(av);
  auto codec = std::make_unique<Codec>(av);
  auto fail = [&](const std::string& why) {
    error = path + ": " + why;
    return nullptr;
  };
  int code = av.avformat_open_input(&codec->format, path.c_str(), nullptr, nullptr);
  if (code < 0) return fail(AvError(av, code));
  code = av.avformat_find_stream_info(codec->format, nullptr);
  if (code < 0) return fail(AvError(av, code));
  const AVCodec* decoder = nullptr;
  code = av.av_find_best_stream(codec->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (code < 0 || !decoder) return fail("no video stream that can be decoded");
  codec->stream = code;
  const AVStream* stream = codec->format->streams[code];

  codec->context = av.avcodec_alloc_context3(decoder);
  if (!codec->context) return fail("out of memory");
  code = av.avcodec_parameters_to_context(codec->context, stream->codecpar);
  if (code < 0) return fail(AvError(av, code));
  codec->context->thread_count = 1;
  code = av.avcodec_open2(codec->context, decoder, nullptr);
  if (code < 0) return fail(AvError(av, code));
  if (codec->context->width <= 0 || codec->context->height <= 0) return fail("the video has no picture size");

  codec->packet = av.av_packet_alloc();
  codec->frame = av.av_frame_alloc();
  if (!codec->packet || !codec->frame) return fail("out of memory");
  codec->secondsPerTick = av_q2d(stream->time_base);
  // Some streams do not start at tick 0; this offset is subtracted so that picture times count
  // from the start of the clip.
  codec->startTicks = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

  std::unique_ptr<VideoDecoder> video(new VideoDecoder(std::move(codec)));
  video->path_ = path;
  video->width_ = video->codec_->context->width;
  video->height_ = video->codec_->context->height;
  // The average rate is preferred, with the stream's base rate as fallback. A rate of 30000/1001
  // becomes about 29.97.
  const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  video->frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
  // The stream counts its duration in its own ticks, the container in units of 1/AV_TIME_BASE
  // second: 12500000 there means 12.5 s. With neither, the length stays 0.
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    video->length_ = static_cast<double>(stream->duration) * video->codec_->secondsPerTick;
  else if (video->codec_->format->duration > 0)
    video->length_ = static_cast<double>(video->codec_->format->duration) / AV_TIME_BASE;
  return video;
}

// Asks the decoder for a picture before reading more, since one packet may yield no picture or
// several. EAGAIN means it needs input, and the loop then reads the next packet. The size check
// comes first, so a wrong target consumes no picture.
VideoDecoder::Step VideoDecoder::DecodeNext(Texture2D& target, std::string& error) {
  Codec& codec = *codec_;
  const FfmpegLibrary& av = codec.av;
  auto fail = [&](const std::string& why) {
    error = path_ + ": " + why;
    return Step::Error;
  };
  if (target.Width() != width_ || target.Height() != height_) return fail("the target texture is not the clip's size");
  for (;;) {
    int code = av.avcodec_receive_frame(codec.context, codec.frame);
    if (code == 0) {
      const std::int64_t ticks = codec.frame->best_effort_timestamp;
      // With a time base of 1/90000 and a start of 9000, tick 12000 is shown at 0.033 s. Without a
      // timestamp the count decides: 50 pictures already decoded at 25 per second give 2.0 s.
      pictureTime_ = ticks != AV_NOPTS_VALUE
                         ? static_cast<double>(ticks - codec.startTicks) * codec.secondsPerTick
                         : (frameRate_ > 0.0 ? static_cast<double>(picturesDecoded_) / frameRate_ : 0.0);
      const bool converted = Convert(target, error);
      av.av_frame_unref(codec.frame);
      if (!converted) return Step::Error;
      ++picturesDecoded_;
      return Step::Picture;
    }
    if (code == AVERROR_EOF) return Step::End;
    if (code != AVERROR(EAGAIN)) return fail(AvError(av, code));
    if (draining_) return Step::End;

    code = av.av_read_frame(codec.format, codec.packet);
    if (code == AVERROR_EOF) {
      // No packet left: flush the pictures the decoder still holds.
      av.avcodec_send_packet(codec.context, nullptr);
      // After the null packet the loop only collects pictures; reading on would send packets to a
      // decoder that refuses them.
      draining_ = true;
      continue;
    }
    if (code < 0) return fail(AvError(av, code));
    // Packets of other streams, such as sound, are dropped, and unreferenced so that their buffers
    // are released.
    if (codec.packet->stream_index != codec.stream) {
      av.av_packet_unref(codec.packet);
      continue;
    }
    code = av.avcodec_send_packet(codec.context, codec.packet);
    av.av_packet_unref(codec.packet);
    if (code < 0 && code != AVERROR(EAGAIN)) return fail(AvError(av, code));
  }
}

bool VideoDecoder::Convert(Texture2D& target, std::string& error) {
  Codec& codec = *codec_;
  const FfmpegLibrary& av = codec.av;
  const AVFrame& frame = *codec.frame;
  // The texture was checked against the size found at Open, so a picture of another size must not
  // be scaled into it.
  if (frame.width != width_ || frame.height != height_) {
    error = path_ + ": the picture size changes inside the clip";
    return false;
  }
  // Returns the same scaler while the parameters match; otherwise it frees the old one and makes a
  // new one, so the result must replace the stored pointer.
  codec.scaler = av.sws_getCachedContext(codec.scaler, width_, height_, static_cast<AVPixelFormat>(frame.format),
                                         width_, height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!codec.scaler) {
    error = path_ + ": the picture format cannot be converted";
    return false;
  }
  std::uint8_t* const planes[1] = {target.Pixels().data()};
  // RGBA is one packed plane of 4 bytes per pixel, so a row of 540 pixels takes 2160 bytes.
  const int strides[1] = {width_ * 4};
  av.sws_scale(codec.scaler, frame.data, frame.linesize, 0, height_, planes, strides);
  target.MarkChanged();
  return true;
}

// Seeks to the key frame at or before the stream's start. The flush then drops pictures held from
// the old position and ends draining, so packets are accepted again. A failed seek leaves the
// counters and the draining state as they were.
bool VideoDecoder::Rewind(std::string& error) {
  Codec& codec = *codec_;
  const FfmpegLibrary& av = codec.av;
  const int code = av.av_seek_frame(codec.format, codec.stream, codec.startTicks, AVSEEK_FLAG_BACKWARD);
  if (code < 0) {
    error = path_ + ": " + AvError(av, code);
    return false;
  }
  av.avcodec_flush_buffers(codec.context);
  draining_ = false;
  picturesDecoded_ = 0;
  pictureTime_ = 0.0;
  return true;
}

}  // namespace engine
