/*
 * Keeps a scene object hidden until the rewards SDK is ready, then ties its visibility to the
 * SDK's gates. Awake starts Init, whose success callback runs the first gate test and subscribes
 * to two signals that switch the same object. The callbacks capture an ObjectRef and test it,
 * because they can run after this component is gone.
 */
#include "rewards/sdk/ZentavoBootstrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/diagnostics/Log.h"
#include "rewards/sdk/Zentavo.h"

namespace ZentavoSDK {

void ZentavoBootstrap::Awake() {
  // Comes before Init so that nothing shows while initialization runs; if it fails, this code
  // leaves the object hidden.
  GetGameObject()->SetActive(false);
  engine::ObjectRef<ZentavoBootstrap> self(this);
  Zentavo::Init(
      [self] {
        if (ZentavoBootstrap* bootstrap = self.Get()) bootstrap->OnInitialized();
      },
      [](const std::exception& error) { engine::Log::Error("Zentavo initialization failed: {}", error.what()); });
}

void ZentavoBootstrap::OnInitialized() {
  engine::Log::Info("Zentavo initialized");
  ShowWhenGatesPass();
  engine::ObjectRef<ZentavoBootstrap> self(this);
  liveChanged = Zentavo::IsLive().OnValueChanged().SubscribeScoped([self](const bool& live) {
    ZentavoBootstrap* bootstrap = self.Get();
    if (bootstrap == nullptr) return;
    bootstrap->GetGameObject()->SetActive(live);
    engine::Log::Info("Zentavo app is live: {}", live ? "True" : "False");
  });
  progressUpdated = Zentavo::OnAchievementOrQuestUpdated().SubscribeScoped([self] {
    if (ZentavoBootstrap* bootstrap = self.Get()) bootstrap->ShowWhenGatesPass();
  });
}

void ZentavoBootstrap::ShowWhenGatesPass() {
  GetGameObject()->SetActive(Zentavo::IsLive().Value() && Zentavo::IsBricklyInstalled());
}

}  // namespace ZentavoSDK
