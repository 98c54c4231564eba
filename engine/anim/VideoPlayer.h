#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/events/Event.h"

namespace engine {

class Texture;

/// A video player that plays a local MP4 file on the engine clock without decoding pictures: it prepares the source
/// (reading its length and size from the file), plays, loops and reports what a real player reports - the source
/// prepared, playback started, the end of the clip reached (its loop point) and errors. Events are raised from the
/// animation phase of the frame after the cause, the way an asynchronous player reports them.
class VideoPlayer : public Behaviour {
  ENGINE_TYPE(VideoPlayer)

  /// The local file to play. Changing it stops the player and drops the prepared source.
  const std::string& Url() const { return url_; }
  void SetUrl(std::string url);
  bool IsLooping() const { return looping_; }
  void SetLooping(bool looping) { looping_ = looping; }
  /// Start playing when the component becomes enabled and active (when a source is set).
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  bool UsesUnscaledTime() const { return unscaledTime_; }
  void SetUseUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

  /// Starts preparing the source; `prepareCompleted` (or `errorReceived`) follows.
  void Prepare();
  /// Plays, preparing first when needed; resumes a paused player where it stopped.
  void Play();
  void Pause();
  /// Stops and rewinds; the source stays prepared only until the next `Play`, which prepares again.
  void Stop();

  bool IsPrepared() const { return prepared_; }
  bool IsPlaying() const { return playing_; }
  bool IsPaused() const { return paused_; }
  /// Seconds into the clip.
  double Time() const { return time_; }
  /// Seconds of the prepared clip; 0 before.
  double Length() const { return length_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The picture the player draws into. This player decodes no pictures, so it is null unless a texture was given.
  const std::shared_ptr<const Texture>& GetTexture() const { return texture_; }
  void SetTargetTexture(std::shared_ptr<const Texture> texture) { texture_ = std::move(texture); }

  Event<VideoPlayer&> prepareCompleted;
  Event<VideoPlayer&> started;
  /// The end of the clip was reached (looping players go on from the start).
  Event<VideoPlayer&> loopPointReached;
  /// The source could not be played; the text says why.
  Event<VideoPlayer&, const std::string&> errorReceived;

  /// Moves playback on by `deltaTime`; the animation phase calls it every frame.
  void Advance(float deltaTime);

  void Describe(FieldVisitor& visitor) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Raise(Event<VideoPlayer&>& event, const char* what);

  std::string url_;
  bool looping_ = false;
  bool playOnAwake_ = true;
  bool unscaledTime_ = false;

  bool preparing_ = false;
  bool prepared_ = false;
  bool playRequested_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0.0;
  double length_ = 0.0;
  int width_ = 0;
  int height_ = 0;
  std::shared_ptr<const Texture> texture_;
};

}  // namespace engine
