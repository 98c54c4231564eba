#include "engine/anim/VideoPlayer.h"

#include <cmath>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/VideoClipInfo.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/SafeCall.h"

namespace engine {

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
  if (url == url_) return;
  Stop();
  url_ = std::move(url);
  prepared_ = false;
  length_ = 0.0;
  width_ = 0;
  height_ = 0;
}

void VideoPlayer::Prepare() {
  if (!prepared_) preparing_ = true;
}

void VideoPlayer::Play() {
  if (playing_) return;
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

void VideoPlayer::Stop() {
  playing_ = false;
  paused_ = false;
  playRequested_ = false;
  preparing_ = false;
  prepared_ = false;
  time_ = 0.0;
}

void VideoPlayer::Raise(Event<VideoPlayer&>& event, const char* what) {
  SafeCall(what, [&] { event.Raise(*this); });
}

void VideoPlayer::Advance(float deltaTime) {
  if (preparing_) {
    preparing_ = false;
    std::string error;
    std::optional<VideoClipInfo> info = url_.empty() ? std::nullopt : VideoClipInfo::Read(url_, error);
    if (url_.empty()) error = "no source is set";
    if (!info) {
      playRequested_ = false;
      SafeCall("video error handler", [&] { errorReceived.Raise(*this, error); });
      return;
    }
    prepared_ = true;
    length_ = info->lengthSeconds;
    width_ = info->width;
    height_ = info->height;
    time_ = 0.0;
    Raise(prepareCompleted, "video prepared handler");
    if (!prepared_) return;  // a handler stopped it
  }
  if (playRequested_ && prepared_) {
    playRequested_ = false;
    playing_ = true;
    Raise(started, "video started handler");
    return;  // the first picture shows this frame; time runs from the next
  }
  if (!playing_) return;
  time_ += deltaTime;
  if (time_ < length_) return;
  if (looping_ && length_ > 0.0) {
    time_ = std::fmod(time_, length_);
  } else {
    time_ = length_;
    playing_ = false;
  }
  Raise(loopPointReached, "video end handler");
}

}  // namespace engine
