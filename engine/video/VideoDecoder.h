#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Texture2D;

/// Decodes the pictures of a local video file one after the other, in presentation order, into an RGBA texture of
/// the clip's size. It decodes on the calling thread with one decoding thread, so a clip's cost is one core's and
/// a run is repeatable. Any container and codec the system's FFmpeg reads are accepted.
class VideoDecoder {
 public:
  /// What `DecodeNext` did.
  enum class Step { Picture, End, Error };

  /// Opens `path` and its best video stream; on failure returns null and says why in `error` (the message names the
  /// file).
  static std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string& error);

  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The stream's frame rate in pictures per second; 0 when the file does not tell.
  double FrameRate() const { return frameRate_; }
  /// Seconds of the clip as the file declares it; 0 when it does not tell.
  double Length() const { return length_; }

  /// Decodes the next picture into `target`, which must be `Width()` x `Height()`. `Picture`: the target holds it
  /// and `PictureTime()` its time; `End`: no picture is left (the target is unchanged); `Error`: the stream is
  /// unreadable from here on, and `error` says why.
  Step DecodeNext(Texture2D& target, std::string& error);
  /// Seconds from the start of the clip at which the picture last decoded is shown.
  double PictureTime() const { return pictureTime_; }
  /// Pictures decoded since the last `Open` or `Rewind`.
  std::int64_t PicturesDecoded() const { return picturesDecoded_; }

  /// Goes back to the first picture; false (with `error`) when the file cannot seek.
  bool Rewind(std::string& error);

 private:
  struct Codec;
  explicit VideoDecoder(std::unique_ptr<Codec> codec);

  bool Convert(Texture2D& target, std::string& error);

  std::unique_ptr<Codec> codec_;
  std::string path_;
  int width_ = 0;
  int height_ = 0;
  double frameRate_ = 0.0;
  double length_ = 0.0;
  double pictureTime_ = 0.0;
  std::int64_t picturesDecoded_ = 0;
  bool draining_ = false;
};

}  // namespace engine
