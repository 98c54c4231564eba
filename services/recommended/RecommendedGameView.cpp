/*
 * Passes a game's data to the banner's texts, image and video player, and switches the banner's
 * object on and off together with playback. Setup only fills the parts; Show and Hide change what
 * is visible. Each reference is checked before use, so a banner lacking a part still works with
 * the others.
 */
#include "services/recommended/RecommendedGameView.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

void RecommendedGameView::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("name", name);
  visitor.Field("description", description);
  visitor.Field("logo", logo);
  visitor.Field("videoService", videoService);
}

// Returns a reference in either case, so callers can subscribe without a check. A subscription
// made while there is no video service stays on the unused list and does not move to a service
// assigned later.
engine::Event<>& RecommendedGameView::VideoEnded() {
  VideoService* video = videoService.Get();
  return video ? video->OnVideoEnded : unused_;
}

engine::Event<>& RecommendedGameView::PrepareCompleted() {
  VideoService* video = videoService.Get();
  return video ? video->OnPrepareCompleted : unused_;
}

engine::Event<>& RecommendedGameView::ErrorReceived() {
  VideoService* video = videoService.Get();
  return video ? video->OnErrorReceived : unused_;
}

void RecommendedGameView::Setup(const GameViewData& data) {
  if (engine::Text* text = name.Get()) text->SetText(data.Title);
  if (engine::Text* text = description.Get()) text->SetText(data.Description);
  if (engine::Image* image = logo.Get()) image->SetSprite(data.Logo);
  if (VideoService* video = videoService.Get()) video->SetClipUrl(data.VideoPath);
}

void RecommendedGameView::Show() {
  // Activated first, so that Play reaches a player whose banner is already active.
  GetGameObject()->SetActive(true);
  if (VideoService* video = videoService.Get()) video->Play();
}

void RecommendedGameView::Hide() {
  GetGameObject()->SetActive(false);
  if (VideoService* video = videoService.Get()) video->Stop();
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts
