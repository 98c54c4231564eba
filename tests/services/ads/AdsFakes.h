/*
 * Fakes for the ads tests: an ad network and an application, neither with real work behind it. The
 * ad network writes the show and banner requests it gets as text into `calls`, answers readiness
 * from public flags and lets the test fire its events. The application hands out modules by
 * implementation type, at once, as a rejection, or later through a promise the test settles. A
 * fake's name, the link made by `AdsLink` and the key in `modules` have to be the same string for
 * the parts to meet.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/app/IApp.h"
#include "core/events/StatefulEvent.h"
#include "core/interfaces/IAdsManager.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleLink.h"
#include "core/promises/Promise.h"

namespace ads_tests {

using Corvane::Core::Ref;
using Corvane::Core::RewardedShowResult;

/// An ad-network module that answers what the test sets and records what it was asked. Its events are raised by
/// the test through the `Raise...` helpers.
class FakeAdsManager : public Corvane::Core::Module, public Corvane::Core::IAdsManager {
 public:
  explicit FakeAdsManager(std::string name = "fake") : name(std::move(name)) {}

  // Doubles as the implementation type under which a test registers this fake with `FakeAdsApp`.
  std::string name;
  bool rewardedReady = false;
  bool interstitialReady = false;
  bool bannerEnabled = false;
  // Requests in the order received, as method name and argument, such as "ShowRewarded(a)".
  // Readiness queries are left out, so a test can ask them freely and still expect an empty list.
  std::vector<std::string> calls;
  Corvane::Core::StatefulEvent<bool> bannerShown{false};

  Corvane::Core::IStatefulEvent<bool>& BannerShown() override { return bannerShown; }
  Corvane::Core::HandlerList<const std::string&>& OnRewardedShowStarted() override { return showStarted.Subscribers(); }
  Corvane::Core::HandlerList<>& OnRewardedAdLoaded() override { return loaded.Subscribers(); }
  Corvane::Core::HandlerList<const std::string&>& OnRewardedSuccessfully() override {
    return successfully.Subscribers();
  }
  Corvane::Core::HandlerList<const std::string&>& OnRewardedClosed() override { return closed.Subscribers(); }
  Corvane::Core::HandlerList<const std::string&>& OnRewardedAttemptToShow() override { return attempt.Subscribers(); }
  Corvane::Core::HandlerList<>& OnRewardedAdRequested() override { return requested.Subscribers(); }
  Corvane::Core::HandlerList<>& OnRewardedAdLoadingFailed() override { return loadingFailed.Subscribers(); }
  Corvane::Core::HandlerList<const Corvane::Core::RewardedAdErrorArgs&>& OnRewardedError() override {
    return error.Subscribers();
  }
  Corvane::Core::HandlerList<>& OnInterstitialWatched() override { return watched.Subscribers(); }

  bool IsRewardedReady() override { return rewardedReady; }
  bool IsInterstitialReady() override { return interstitialReady; }
  bool IsBannerEnabled() const override { return bannerEnabled; }
  // Records the request but leaves `bannerShown` as it was. A test moves that state itself with
  // `SetValue`, which keeps the request and the reported state apart.
  void SetBannerShown(bool shown) override {
    calls.push_back(shown ? "SetBannerShown(true)" : "SetBannerShown(false)");
  }
  // Resolves at once, whatever `rewardedReady` says. Canceled is neither the NotReady nor the
  // Success that the mediator gives on its own, so the result shows who answered.
  Ref<Corvane::Core::IPromise<RewardedShowResult>> ShowRewarded(const std::string& placementId) override {
    calls.push_back("ShowRewarded(" + placementId + ")");
    return Corvane::Core::Promise<RewardedShowResult>::Resolved(RewardedShowResult::Canceled);
  }
  // Returns a promise that the fake never settles, so a caller sees it pending.
  Ref<Corvane::Core::IPromise<bool>> ShowRewardedWithLoadingWindow(const std::string& placementId) override {
    calls.push_back("ShowRewardedWithLoadingWindow(" + placementId + ")");
    return Corvane::Core::Promise<bool>::Create();
  }
  // Stays pending as well, which a test can tell from the rejection it gets when no ad network is
  // ready.
  Ref<Corvane::Core::IPromise<>> ShowInterstitial(const std::string& placementId) override {
    calls.push_back("ShowInterstitial(" + placementId + ")");
    return Corvane::Core::Promise<>::Create();
  }

  // Tests check the effects straight after a raise, without running a frame in between.
  void RaiseRequested() { requested.Raise(); }
  void RaiseLoaded() { loaded.Raise(); }
  void RaiseLoadingFailed() { loadingFailed.Raise(); }
  void RaiseClosed(const std::string& placement) { closed.Raise(placement); }
  void RaiseError(const Corvane::Core::RewardedAdErrorArgs& args) { error.Raise(args); }
  void RaiseShowStarted(const std::string& placement) { showStarted.Raise(placement); }
  void RaiseSuccessfully(const std::string& placement) { successfully.Raise(placement); }
  void RaiseAttemptToShow(const std::string& placement) { attempt.Raise(placement); }
  void RaiseInterstitialWatched() { watched.Raise(); }

 private:
  // Private so that the outside can subscribe through the `On...` methods but raise only through
  // the helpers above.
  Corvane::Core::EventSource<const std::string&> showStarted, successfully, closed, attempt;
  Corvane::Core::EventSource<> loaded, requested, loadingFailed, watched;
  Corvane::Core::EventSource<const Corvane::Core::RewardedAdErrorArgs&> error;
};

/// An application whose `CreateModule` answers by the link's implementation type: a module of `modules`, a
/// rejection for a name in `failing`, else a promise that stays pending until the test settles it in `pending`.
class FakeAdsApp final : public Corvane::Core::IApp {
 public:
  // Holds bare pointers: the test owns the modules and must keep them alive while the app or a
  // mediator uses them.
  std::map<std::string, Corvane::Core::IModule*> modules;
  // Looked at after `modules`, so a name present in both is created and not rejected.
  std::vector<std::string> failing;
  // Keyed by implementation type. A second pending request for the same name replaces the entry,
  // and the earlier promise can then no longer be reached from here.
  std::map<std::string, Ref<Corvane::Core::Promise<Corvane::Core::IModule*>>> pending;
  // Every name asked for, in order, noted before the outcome is chosen; rejected and pending
  // requests therefore count too.
  std::vector<std::string> created;
  // Serves the predicate overload of `FindModule` alone; the overload that takes a link answers
  // null even when this is set.
  Corvane::Core::IModule* found = nullptr;

  // A fresh promise on each call that nothing here settles. The services that follow are null, so
  // code under test that needs one must first be given a fake for it.
  Ref<Corvane::Core::IPromise<>> Ready() override { return Corvane::Core::Promise<>::Create(); }
  Corvane::Core::IBoot* Boot() override { return nullptr; }
  Corvane::Core::ISerializator* Serializator() override { return nullptr; }
  Corvane::Core::IResourcesManager* ResourcesManager() override { return nullptr; }
  Corvane::Core::ILocalizationManager* Local() override { return nullptr; }
  Corvane::Core::IServerTime* ServerTime() override { return nullptr; }
  Corvane::Core::INetworkManager* Net() override { return nullptr; }
  Corvane::Core::ICoroutineManager* Coroutine() override { return nullptr; }
  Corvane::Core::ITimer* Timer() override { return nullptr; }
  Corvane::Core::IWindowsManager* WindowsManager() override { return nullptr; }
  Ref<Corvane::Core::IPromise<Corvane::Core::IModule*>> CreateModule(const Corvane::Core::ModuleLink& link) override {
    using Created = Corvane::Core::Promise<Corvane::Core::IModule*>;
    created.push_back(link.implementationType);
    if (auto it = modules.find(link.implementationType); it != modules.end()) return Created::Resolved(it->second);
    for (const std::string& name : failing) {
      if (name == link.implementationType) return Created::Rejected(Corvane::Core::MakeError("init failed"));
    }
    // The same promise is kept and returned, so `pending["first"]->Resolve(...)` in a test
    // continues the code that waits for it.
    Ref<Created> later = Created::Create();
    pending[link.implementationType] = later;
    return later;
  }
  Corvane::Core::IModule* FindModule(const Corvane::Core::ModuleLink&) override { return nullptr; }
  Corvane::Core::IModule* FindModule(bool (*isWanted)(Corvane::Core::IModule*)) override {
    return found != nullptr && isWanted(found) ? found : nullptr;
  }
  Corvane::Core::ModuleLink GetModuleLink(std::type_index) override { return {}; }

 protected:
  void OnModuleNotReady(const std::string&) override {}
};

/// A link that names an ad-network module by its implementation type.
inline Corvane::Core::ModuleLink AdsLink(const std::string& name) {
  Corvane::Core::ModuleLink link;
  link.implementationType = name;
  // `FakeAdsApp` does not read this field; it chooses by the implementation type only.
  link.interfaceType = "IAdsManager";
  return link;
}

}  // namespace ads_tests
