/*
 * Draws start-up progress by easing the bar's fill toward a stored target each frame, while
 * showing and hiding merely switch the object's active state.
 */
#include "core/boot/LoadingScreen.h"

#include "core/promises/Promise.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Corvane::Core {
Ref<IPromise<>> LoadingScreen::Show() {
  // Empties only the drawn fill. The target keeps its value, so `AppSceneBoot` reports 0 before
  // calling this.
  if (engine::Image* bar = loadingBar.Get()) bar->SetFillAmount(0.0f);
  GetGameObject()->SetActive(true);
  return Promise<>::Resolved();
}

Ref<IPromise<>> LoadingScreen::Hide() {
  GetGameObject()->SetActive(false);
  return Promise<>::Resolved();
}

void LoadingScreen::SetVersion(const std::string& version) {
  if (engine::Text* text = versionText.Get()) text->SetText(version);
}

void LoadingScreen::Update() {
  // With a fill of 0, a target of 0.6 and a 0.1 s frame, the factor is 0.5 and the fill becomes
  // 0.3.
  if (engine::Image* bar = loadingBar.Get())
    bar->SetFillAmount(
        engine::Mathf::Lerp(bar->FillAmount(), currentLoadingProgress, 5.0f * engine::Time::DeltaTime()));
}

void LoadingScreen::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("loadingBar", loadingBar);
  visitor.Field("versionText", versionText);
  visitor.Field("currentLoadingProgress", currentLoadingProgress);
}
}  // namespace Corvane::Core
