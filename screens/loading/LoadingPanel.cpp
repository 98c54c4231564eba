/*
 * Starts the rewards SDK and turns its answer into the end of the loading screen. Success passes
 * through OnSdkReady, failure is logged, and both meet in FinishLoading, which hands over to
 * GameManager and fades the panel away. The callbacks hold an ObjectRef, so an answer that comes
 * after the panel is gone touches no panel.
 */
#include "screens/loading/LoadingPanel.h"

#include <exception>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/diagnostics/Log.h"
#include "packages/tween/Tweens.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IZentavo.h"
#include "race/flow/GameManager.h"
#include "screens/panels/PanelTexts.h"

namespace GameUI {

void LoadingPanel::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("bgColor", bgColor);
  visitor.Field("loadingText", loadingText);
  visitor.Field("loadSign", loadSign);
}

void LoadingPanel::Start() {
  if (LoadSign* sign = loadSign.Get()) sign->Play();
  IZentavo* sdk = Bridge<IZentavo>::Get();
  if (!sdk) {
    engine::Log::Error("Zentavo initialization failed: no rewards SDK is installed");
  } else {
    engine::ObjectRef<LoadingPanel> self = this;
    sdk->Init(
        [self] {
          if (LoadingPanel* panel = self.Get()) panel->OnSdkReady();
        },
        [self](const std::exception& error) {
          engine::Log::Error("Zentavo initialization failed: {}", error.what());
          if (LoadingPanel* panel = self.Get()) panel->FinishLoading();
        });
    engine::Log::Info("Zentavo connected: {}", sdk->IsConnected());
  }
  if (engine::Text* text = loadingText.Get()) text->SetText(PanelText("loading") + "...");
}

void LoadingPanel::OnSdkReady() {
  engine::Log::Info("Zentavo initialized");
  if (IZentavo* sdk = Bridge<IZentavo>::Get()) sdk->SetBannerShown(true);
  FinishLoading();
}

void LoadingPanel::FinishLoading() {
  // A second answer from the SDK ends here instead of starting the game and the fades again.
  if (finished_) return;
  finished_ = true;
  if (LoadSign* sign = loadSign.Get()) sign->Stop();
  if (GameManager* manager = GameManager::Instance()) manager->LoadingFinished();
  if (engine::Image* background = bgColor.Get()) packages::tween::Tweens::Fade(background, 0.0f, fadeSeconds);
  engine::ObjectRef<engine::GameObject> object = GetGameObject();
  // Captures a reference to the object instead of this, because it can run at the end of a fade,
  // when the object may already be gone.
  auto remove = [object] {
    if (engine::GameObject* panel = object.Get()) engine::Object::Destroy(panel);
  };
  // Removal hangs on the text's fade; the background's fade lasts equally long and starts just
  // before it. With no text there is no fade to wait for, so the object goes at once.
  if (engine::Text* text = loadingText.Get()) {
    packages::tween::Tweens::Fade(text, 0.0f, fadeSeconds).OnComplete(remove);
  } else {
    remove();
  }
}

}  // namespace GameUI
