/*
 * Publishes itself as the race's `IZentavo` from `Awake` to `OnDestroy` and forwards the calls in
 * between to the SDK's static facade.
 */
#include "screens/bridge/ZentavoBridge.h"

#include <utility>

#include "race/bridges/Bridge.h"
#include "rewards/sdk/Zentavo.h"

using ZentavoSDK::Zentavo;

void ZentavoBridge::Awake() { Bridge<IZentavo>::Install(this); }

void ZentavoBridge::OnDestroy() { Bridge<IZentavo>::Uninstall(this); }

void ZentavoBridge::Init(std::function<void()> success, std::function<void(const std::exception&)> error) {
  Zentavo::Init(std::move(success), std::move(error));
}

// Answers for the moment of the call; a caller that cares about later changes must ask again.
bool ZentavoBridge::IsConnected() const { return Zentavo::Connected().Value(); }

void ZentavoBridge::SetBannerShown(bool shown) { Zentavo::SetBannerShown(shown); }

void ZentavoBridge::ShowRateUsWindow() { Zentavo::ShowRateUsWindow(); }
