#pragma once

#include <string>

#include "engine/anim/VideoPlayer.h"
#include "engine/canvas/RawImage.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

/// Plays the banner's video: the engine's video player, whose pictures the raw image shows once the source is
/// prepared. It passes the player's notifications on without arguments; a player error is also logged with the
/// player's message.
class VideoService : public engine::Behaviour {
  ENGINE_TYPE(VideoService)

  engine::Event<> OnPrepareCompleted;
  engine::Event<> OnVideoEnded;
  engine::Event<> OnErrorReceived;

  engine::ObjectRef<engine::VideoPlayer> videoPlayer;
  engine::ObjectRef<engine::RawImage> targetImage;

  /// The player's source: a local file.
  std::string ClipUrl() const;
  void SetClipUrl(std::string url);
  bool IsPlaying() const;

  void Play();
  void Stop();

  void Describe(engine::FieldVisitor& visitor) override;
  void Awake() override;

 private:
  engine::ScopedSubscription prepared_;
  engine::ScopedSubscription ended_;
  engine::ScopedSubscription failed_;
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
