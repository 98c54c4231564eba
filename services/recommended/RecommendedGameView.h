#pragma once

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/Event.h"
#include "services/recommended/GameRecords.h"
#include "services/recommended/VideoService.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

/// The banner: a game's name, description, logo and video.
class RecommendedGameView : public engine::Behaviour {
  ENGINE_TYPE(RecommendedGameView)

  engine::ObjectRef<engine::Text> name;
  engine::ObjectRef<engine::Text> description;
  engine::ObjectRef<engine::Image> logo;
  engine::ObjectRef<VideoService> videoService;

  /// The video service's notifications: subscribing here subscribes there. Without a video service, lists that
  /// are never raised.
  engine::Event<>& VideoEnded();
  engine::Event<>& PrepareCompleted();
  engine::Event<>& ErrorReceived();

  /// Shows the game's texts and logo and makes its local video the player's source.
  void Setup(const GameViewData& data);
  /// Activates the banner and starts its video.
  void Show();
  /// Deactivates the banner and stops its video.
  void Hide();

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  engine::Event<> unused_;
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
