#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/events/Event.h"

namespace engine {

class Texture2D;
class VideoDecoder;

/// A video player that plays a local video file on the engine clock, decoding its pictures into a texture (a raw
/// image shows it): it prepares the source (opening it and decoding its first picture), plays, loops and reports
/// the source prepared, playback started, the end of the clip reached (its loop point) and errors. Events are raised
/// from the animation phase of the frame after the cause, the way an asynchronous player reports them. The pictures
/// follow the playing time; a slow frame skips the pictures it passed over (each is still decoded).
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
  /// Plays, preparing first when needed; resumes a paused player where it stopped; a clip that played to its end
  /// is prepared again and plays from the start.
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
  /// Pictures per second of the prepared clip; 0 before.
  double FrameRate() const { return frameRate_; }
  /// The picture of the playing time, in a texture of the clip's size made when a source is first prepared (and
  /// kept while later sources have the same size); null before.
  const std::shared_ptr<Texture2D>& GetTexture() const { return texture_; }
  /// Pictures decoded since the source was prepared or last looped, the first one included.
  std::int64_t PicturesDecoded() const;

  Event<VideoPlayer&> prepareCompleted;
  Event<VideoPlayer&> started;
  /// The end of the clip was reached (looping players go on from the start).
  Event<VideoPlayer&> loopPointReached;
  /// The source could not be played, or its stream broke while playing (playback stops); the text says why.
  Event<VideoPlayer&, const std::string&> errorReceived;

  /// Moves playback on by `deltaTime`; the animation phase calls it every frame.
  void Advance(float deltaTime);

  VideoPlayer();
  ~VideoPlayer() override;

  void Describe(FieldVisitor& visitor) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Raise(Event<VideoPlayer&>& event, const char* what);
  bool OpenSource(std::string& error);
  /// Decodes the pictures whose time has come; false (with `error`) when the stream broke.
  bool CatchUp(std::string& error);
  /// Back to the first picture, for the next loop.
  bool Rewind(std::string& error);
  void Fail(const std::string& error);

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
  double frameRate_ = 0.0;
  bool decoderEnded_ = false;
  std::unique_ptr<VideoDecoder> decoder_;
  std::shared_ptr<Texture2D> texture_;
};

}  // namespace engine
