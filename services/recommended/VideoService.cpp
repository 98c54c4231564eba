/*
 * Wraps a video player that may be absent. Awake hooks the player's three notifications and
 * re-raises them as the service's own events, while the remaining methods forward to the player or
 * do nothing without one.
 */
#include "services/recommended/VideoService.h"

#include <utility>

#include "engine/assets/FieldVisitor.h"
#include "engine/diagnostics/Log.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

void VideoService::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("videoPlayer", videoPlayer);
  visitor.Field("targetImage", targetImage);
}

// The player must be assigned before this runs: without one no handler is attached, and none is
// added later by the other methods.
void VideoService::Awake() {
  engine::VideoPlayer* player = videoPlayer.Get();
  if (!player) return;
  // Handlers look the service up through this reference on each call instead of holding a bare
  // pointer to it.
  engine::ObjectRef<VideoService> self(this);
  prepared_ = player->prepareCompleted.SubscribeScoped([self](engine::VideoPlayer& source) {
    VideoService* service = self.Get();
    if (!service) return;
    // The texture is set before the event is raised, so listeners already find the picture in
    // place.
    if (engine::RawImage* image = service->targetImage.Get()) image->SetTexture(source.GetTexture());
    service->OnPrepareCompleted.Raise();
  });
  ended_ = player->loopPointReached.SubscribeScoped([self](engine::VideoPlayer&) {
    if (VideoService* service = self.Get()) service->OnVideoEnded.Raise();
  });
  failed_ = player->errorReceived.SubscribeScoped([self](engine::VideoPlayer&, const std::string& message) {
    // Listeners get no message; the text goes to the log only, even when the service is gone.
    if (VideoService* service = self.Get()) service->OnErrorReceived.Raise();
    engine::Log::Error(message);
  });
}

std::string VideoService::ClipUrl() const {
  const engine::VideoPlayer* player = videoPlayer.Get();
  return player ? player->Url() : std::string();
}

// Without a player the address is dropped, not kept for later.
void VideoService::SetClipUrl(std::string url) {
  if (engine::VideoPlayer* player = videoPlayer.Get()) player->SetUrl(std::move(url));
}

bool VideoService::IsPlaying() const {
  const engine::VideoPlayer* player = videoPlayer.Get();
  return player && player->IsPlaying();
}

void VideoService::Play() {
  if (engine::VideoPlayer* player = videoPlayer.Get()) player->Play();
}

void VideoService::Stop() {
  if (engine::VideoPlayer* player = videoPlayer.Get()) player->Stop();
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts
