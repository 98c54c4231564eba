#pragma once

#include "core/interfaces/ILoadingScreen.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace Corvane::Core {
/// The boot's loading screen: a bar (an image with a fill amount) that moves each frame toward the last
/// reported progress, and a version label; both optional.
class LoadingScreen : public engine::Behaviour, public ILoadingScreen {
  ENGINE_TYPE(LoadingScreen)

 public:
  /// Empties the bar, activates the object; resolved at once.
  Ref<IPromise<>> Show() override;
  /// Deactivates the object; resolved at once.
  Ref<IPromise<>> Hide() override;
  /// Stores the target fill (not clamped).
  void SetLoadProgress(float progress) override { currentLoadingProgress = progress; }
  void SetVersion(const std::string& version) override;

  void SetLoadingBar(engine::Image* bar) { loadingBar = bar; }
  void SetVersionText(engine::Text* text) { versionText = text; }
  float CurrentLoadingProgress() const { return currentLoadingProgress; }

  /// The fill moves toward the target by linear interpolation with the factor 5 x frame time.
  void Update() override;
  void Describe(engine::FieldVisitor& visitor) override;

 private:
  engine::ObjectRef<engine::Image> loadingBar;
  engine::ObjectRef<engine::Text> versionText;
  float currentLoadingProgress = 0.0f;
};
}  // namespace Corvane::Core
