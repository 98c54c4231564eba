/*
 * Hides its object outside development builds and, on request, shows a rewarded advert by one of
 * two routes, chosen by `isShowFromManger`.
 */
#include "screens/bridge/ShowRewardAd.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "rewards/facade/ZentavoFacade.h"
#include "screens/bridge/AdManager.h"

void ShowRewardAd::Awake() {
  if (!engine::Application::IsDevelopmentBuild()) GetGameObject()->SetActive(false);
}

void ShowRewardAd::ShowReward() {
  if (isShowFromManger) {
    // Without an advert manager this route shows nothing.
    if (AdManager* ads = AdManager::instance()) ads->showRewarded([] {});
  } else {
    ZentavoSDK::ZentavoFacade::ShowRewardedAd("", true);
  }
}
