/*
 * Plays a video by decoding its pictures into a texture in step with a clock. Prepare and Play
 * mostly record what is wanted; Advance does the work of opening the source, raising events,
 * moving time and decoding. Stop drops the decoder, so the next Play has to prepare again, and
 * errors go through Fail, which stops the player and then reports. Handlers run in the middle of
 * Advance and may change the state, so it checks again or returns after raising an event.
 */
#include "engine/anim/VideoPlayer.h"

#include <cmath>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/SafeCall.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

namespace {
// The picture interval assumed for a clip that does not state its frame rate.
constexpr double kFallbackFrameRate = 30.0;
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("url", url_);
  visitor.Field("isLooping", looping_);
  visitor.Field("playOnAwake", playOnAwake_);
  visitor.Field("useUnscaledTime", unscaledTime_);
}

void VideoPlayer::Awake() { AnimationSystem::Instance().Register(this); }

void VideoPlayer::OnEnable() {
  if (playOnAwake_ && !url_.empty()) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::SetUrl(std::string url) {
  // Setting the same source again leaves playback undisturbed.
  if (url == url_) return;
  Stop();
  url_ = std::move(url);
  length_ = 0.0;
  width_ = 0;
  height_ = 0;
  frameRate_ = 0.0;
}

std::int64_t VideoPlayer::PicturesDecoded() const { return decoder_ ? decoder_->PicturesDecoded() : 0; }

void VideoPlayer::Prepare() {
  if (!prepared_) preparing_ = true;
}

void VideoPlayer::Play() {
  if (playing_) return;
  // Stop clears prepared_, so the source is opened anew on the next Advance.
  if (prepared_ && !paused_ && length_ > 0.0 && time_ >= length_) Stop();  // a finished clip plays from its start
  if (paused_ && prepared_) {
    paused_ = false;
    playing_ = true;
    return;
  }
  playRequested_ = true;
  Prepare();
  if (prepared_) preparing_ = false;
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

// The texture is left alone, so it still holds the last decoded picture.
void VideoPlayer::Stop() {
  playing_ = false;
  paused_ = false;
  playRequested_ = false;
  preparing_ = false;
  prepared_ = false;
  time_ = 0.0;
  decoder_.reset();
  decoderEnded_ = false;
}

void VideoPlayer::Raise(Event<VideoPlayer&>& event, const char* what) {
  SafeCall(what, [&] { event.Raise(*this); });
}

void VideoPlayer::Fail(const std::string& error) {
  // Stopping comes first, so a handler finds a stopped player and a Play it calls is not undone.
  Stop();
  SafeCall("video error handler", [&] { errorReceived.Raise(*this, error); });
}

bool VideoPlayer::OpenSource(std::string& error) {
  if (url_.empty()) {
    error = "no source is set";
    return false;
  }
  decoder_ = VideoDecoder::Open(url_, error);
  if (!decoder_) return false;
  width_ = decoder_->Width();
  height_ = decoder_->Height();
  frameRate_ = decoder_->FrameRate();
  length_ = decoder_->Length();
  // A texture of the right size is reused, so whoever holds it goes on seeing new pictures.
  if (!texture_ || texture_->Width() != width_ || texture_->Height() != height_)
    texture_ = std::make_shared<Texture2D>(width_, height_);
  decoderEnded_ = false;
  // Decoding one picture now gives a prepared player something to show and turns down a source
  // without pictures before prepareCompleted is raised.
  const VideoDecoder::Step first = decoder_->DecodeNext(*texture_, error);
  if (first == VideoDecoder::Step::Picture) return true;
  if (first == VideoDecoder::Step::End) error = url_ + ": the video holds no picture";
  decoder_.reset();
  return false;
}

bool VideoPlayer::Rewind(std::string& error) {
  // Otherwise CatchUp would decode nothing more after the first loop.
  decoderEnded_ = false;
  if (!decoder_->Rewind(error)) return false;
  const VideoDecoder::Step first = decoder_->DecodeNext(*texture_, error);
  if (first == VideoDecoder::Step::End) error = url_ + ": the video holds no picture after a rewind";
  return first == VideoDecoder::Step::Picture;
}

bool VideoPlayer::CatchUp(std::string& error) {
  const double interval = 1.0 / (frameRate_ > 0.0 ? frameRate_ : kFallbackFrameRate);
  // Each picture stays for one interval. At 25 pictures a second (0.04 s), with the picture of
  // 0.08 showing and time at 0.17, this decodes those of 0.12 and 0.16 into the same texture, and
  // the last one remains.
  while (!decoderEnded_ && time_ >= decoder_->PictureTime() + interval) {
    const VideoDecoder::Step step = decoder_->DecodeNext(*texture_, error);
    if (step == VideoDecoder::Step::Error) return false;
    if (step == VideoDecoder::Step::End) {
      decoderEnded_ = true;
      // A clip that declares no length ends after its last picture.
      if (length_ <= 0.0) length_ = decoder_->PictureTime() + interval;
    }
  }
  return true;
}

void VideoPlayer::Advance(float deltaTime) {
  std::string error;
  if (preparing_) {
    // Cleared before opening, so a source that fails is not tried again every frame.
    preparing_ = false;
    if (!OpenSource(error)) {
      playRequested_ = false;
      Fail(error);
      return;
    }
    prepared_ = true;
    time_ = 0.0;
    Raise(prepareCompleted, "video prepared handler");
    if (!prepared_) return;  // a handler stopped it
  }
  if (playRequested_ && prepared_) {
    playRequested_ = false;
    // Set before the event, so a handler sees a playing player and can pause or stop it.
    playing_ = true;
    Raise(started, "video started handler");
    return;  // the first picture shows this frame; time runs from the next
  }
  if (!playing_ || !decoder_) return;
  time_ += deltaTime;
  if (!CatchUp(error)) {
    Fail(error);
    return;
  }
  // While the length is unknown playback simply goes on, until CatchUp meets the end and sets it.
  if (length_ <= 0.0 || time_ < length_) return;
  if (looping_) {
    // Keeps the overshoot, so loops do not drift: a length of 10 and a time of 10.03 go on from
    // 0.03. A step spanning several loops still raises the event once.
    time_ = std::fmod(time_, length_);
    if (!Rewind(error)) {
      Fail(error);
      return;
    }
  } else {
    // Resting exactly at the length is how Play recognises a finished clip.
    time_ = length_;
    playing_ = false;
  }
  // Raised last, once the state is settled, so a handler may call Play or Stop.
  Raise(loopPointReached, "video end handler");
}

}  // namespace engine
