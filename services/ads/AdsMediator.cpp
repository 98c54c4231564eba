/*
 * Puts several ad-network modules behind one ads interface. Initialisation walks the configured
 * links one at a time, each step starting the next once its module is created or has failed, and
 * resolves its promise past the last link. A module that fits is adopted: its events are forwarded
 * and it joins the ordered list that the ready checks and shows search from the front. In the
 * editor, shows are answered without asking a module.
 */
#include "services/ads/AdsMediator.h"

#include "core/app/IApp.h"
#include "core/promises/Promise.h"
#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"

#include <exception>

namespace Corvane::Ads {
// A config given to the constructor wins over the module's own link; with neither, the default one
// has an empty list, so the promise resolves at once.
Core::Ref<Core::Promise<>> AdsMediator::GetInitPromise() {
  Core::Ref<Core::Promise<>> done = Core::Promise<>::Create();
  if (config == nullptr) config = GetModuleConfig<AdsMediatorConfig>();
  if (config == nullptr) config = std::make_shared<AdsMediatorConfig>();
  CreateManager(0, done);
  return done;
}

// Handles the link at this index and passes the same promise on to the next. With two links the
// calls run with 0, 1 and 2, and the last one resolves it.
void AdsMediator::CreateManager(std::size_t index, const Core::Ref<Core::Promise<>>& done) {
  if (index >= config->adManagers.size()) {
    done->Resolve();
    return;
  }
  const Core::ModuleLink& link = config->adManagers[index];
  const std::string name = link.implementationType;
  // Captures this unguarded, so the callbacks below must check the watch before calling it.
  auto next = [this, index, done] { CreateManager(index + 1, done); };
  if (App() == nullptr) {
    engine::Log::Error("Ads mediator: no application to create the ads module {}; skipped", name);
    next();
    return;
  }
  Core::Ref<Core::IPromise<Core::IModule*>> created = App()->CreateModule(link);
  const Core::LifetimeFlag::Watch watch = alive.Watched();
  created->Done([this, watch, next, name](Core::IModule* const& module) {
    if (!watch.IsAlive()) return;
    // A null module fails this cast too and is skipped like one of the wrong type.
    auto* manager = dynamic_cast<Core::IAdsManager*>(module);
    if (manager == nullptr) {
      engine::Log::Error("Ads mediator: the module {} is no ads manager; skipped", name);
    } else {
      Adopt(*manager);
    }
    next();
  });
  created->Catch([watch, next, name](const Core::Error& error) {
    if (!watch.IsAlive()) return;
    engine::Log::Error("Ads mediator: the ads module {} could not be created: {}; skipped", name,
                       Core::ErrorMessage(error));
    next();
  });
}

// The scoped handles are kept in a member, so forwarding lasts as long as they do. The banner
// state is shared by the modules: the last one to change sets it.
void AdsMediator::Adopt(Core::IAdsManager& manager) {
  forwarded.push_back(manager.BannerShown().OnValueChanged().SubscribeScoped(
      [this](const bool& shown) { bannerShown.SetValue(shown); }));
  forwarded.push_back(manager.OnRewardedAdLoaded().SubscribeScoped([this] { onAdLoaded.Raise(); }));
  forwarded.push_back(manager.OnRewardedAttemptToShow().SubscribeScoped(
      [this](const std::string& placement) { onAttemptToShow.Raise(placement); }));
  forwarded.push_back(
      manager.OnRewardedClosed().SubscribeScoped([this](const std::string& placement) { onClosed.Raise(placement); }));
  forwarded.push_back(manager.OnRewardedError().SubscribeScoped(
      [this](const Core::RewardedAdErrorArgs& args) { onError.Raise(args); }));
  forwarded.push_back(manager.OnRewardedShowStarted().SubscribeScoped(
      [this](const std::string& placement) { onShowStarted.Raise(placement); }));
  forwarded.push_back(manager.OnRewardedSuccessfully().SubscribeScoped(
      [this](const std::string& placement) { onSuccessfully.Raise(placement); }));
  forwarded.push_back(manager.OnInterstitialWatched().SubscribeScoped([this] { onInterstitialWatched.Raise(); }));
  forwarded.push_back(manager.OnRewardedAdRequested().SubscribeScoped([this] { onAdRequested.Raise(); }));
  forwarded.push_back(manager.OnRewardedAdLoadingFailed().SubscribeScoped([this] { onAdLoadingFailed.Raise(); }));
  managers.push_back(&manager);
}

// Readiness is asked afresh on each call, so a later module serves only while those before it have
// nothing ready.
Core::IAdsManager* AdsMediator::FirstRewardedReady() {
  for (Core::IAdsManager* manager : managers) {
    if (manager->IsRewardedReady()) return manager;
  }
  return nullptr;
}

bool AdsMediator::IsRewardedReady() {
  if (engine::Application::IsEditor()) return true;
  return FirstRewardedReady() != nullptr;
}

bool AdsMediator::IsInterstitialReady() {
  for (Core::IAdsManager* manager : managers) {
    if (manager->IsInterstitialReady()) return true;
  }
  return false;
}

bool AdsMediator::IsBannerEnabled() const {
  for (Core::IAdsManager* manager : managers) {
    if (manager->IsBannerEnabled()) return true;
  }
  return false;
}

// With no module yet the request is dropped, not kept for one created later.
void AdsMediator::SetBannerShown(bool shown) {
  if (!managers.empty()) managers.front()->SetBannerShown(shown);
}

// The module is chosen at the time of the call, so a caller that saw IsRewardedReady return true
// earlier can still get NotReady.
Core::Ref<Core::IPromise<Core::RewardedShowResult>> AdsMediator::ShowRewarded(const std::string& placementId) {
  using Result = Core::RewardedShowResult;
  if (engine::Application::IsEditor()) return Core::Promise<Result>::Resolved(Result::Success);
  if (Core::IAdsManager* manager = FirstRewardedReady()) return manager->ShowRewarded(placementId);
  return Core::Promise<Result>::Resolved(Result::NotReady);
}

Core::Ref<Core::IPromise<bool>> AdsMediator::ShowRewardedWithLoadingWindow(const std::string& placementId) {
  if (engine::Application::IsEditor()) return Core::Promise<bool>::Resolved(true);
  if (Core::IAdsManager* manager = FirstRewardedReady()) return manager->ShowRewardedWithLoadingWindow(placementId);
  if (managers.empty()) return Core::Promise<bool>::Resolved(false);
  return managers.front()->ShowRewardedWithLoadingWindow(placementId);
}

// The returned promise is the chosen module's own, so its rejection reaches the caller and no
// second module is tried.
Core::Ref<Core::IPromise<>> AdsMediator::ShowInterstitial(const std::string& placementId) {
  if (engine::Application::IsEditor()) return Core::Promise<>::Resolved();
  for (Core::IAdsManager* manager : managers) {
    if (manager->IsInterstitialReady()) return manager->ShowInterstitial(placementId);
  }
  return Core::Promise<>::Rejected(std::make_exception_ptr(std::exception()));
}
}  // namespace Corvane::Ads
