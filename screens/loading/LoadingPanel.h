#pragma once

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "screens/loading/LoadSign.h"

namespace GameUI {

/// The first screen of the game: it starts the rewards SDK through the SDK bridge with its waiting sign running.
/// When the SDK is ready it shows the SDK's banner, stops the sign, starts the game (`GameManager::LoadingFinished`)
/// and fades out, then removes its object. When the start fails it logs the reason once and goes on the same way
/// without the banner: the game plays offline rather than hang on its first screen.
class LoadingPanel : public engine::Behaviour {
  ENGINE_TYPE(LoadingPanel)

  /// The background; fades out with the text.
  engine::ObjectRef<engine::Image> bgColor;
  engine::ObjectRef<engine::Text> loadingText;
  engine::ObjectRef<LoadSign> loadSign;

  /// Seconds of each fade.
  static constexpr float fadeSeconds = 0.3f;

  void Describe(engine::FieldVisitor& visitor) override;
  void Start() override;

 private:
  void OnSdkReady();
  /// Stops the sign, starts the game and fades out; once.
  void FinishLoading();

  bool finished_ = false;
};

}  // namespace GameUI
