/*
 * Stands in for the SDK's service modules with fakes that record what they are asked and let a
 * test decide the answers. The application makes the modules itself, so a test reaches them
 * through the static Get() of Instance. Calls that matter to the tests go into public journals,
 * and their promises are either resolved at once or kept in a field for the test to settle. State
 * such as the connection, the balance or the banner sits in public events that a test sets and the
 * interface exposes. The remaining interface methods give fixed, empty or unsettled answers.
 */
#pragma once

#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/events/HandlerList.h"
#include "core/events/StatefulEvent.h"
#include "core/interfaces/IAdsManager.h"
#include "core/interfaces/ICloudAuthentication.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/interfaces/IProgressTracker.h"
#include "core/interfaces/IWalletManager.h"
#include "core/interfaces/IWindowWithArgs.h"
#include "core/interfaces/IWindowsManager.h"
#include "core/modules/Module.h"
#include "core/promises/Promise.h"

namespace rewards_tests {

/// One living instance per fake class, so that a test reaches the module the application made.
template <class T>
class Instance {
 public:
  // Null while no instance of T lives, for example before the SDK has started or when the manifest
  // leaves the module out.
  static T* Get() { return current; }

 protected:
  // The newest instance wins. Only the address is stored here, as the T around this base is still
  // being built.
  Instance() { current = static_cast<T*>(this); }
  ~Instance() {
    // An older instance must not clear the pointer of a newer one: if A is made, then B, and A is
    // destroyed, current still points to B.
    if (current == static_cast<T*>(this)) current = nullptr;
  }

 private:
  // One pointer for each T, so the fakes do not overwrite one another.
  static inline T* current = nullptr;
};

/// The login module: its connection state and the answers of its device logins, held until the test settles them.
/// Its start is held too while `holdInit` is set.
class FakeAuth : public Corvane::Core::Module, public Corvane::Core::ICloudAuthentication, public Instance<FakeAuth> {
 public:
  using Result = Corvane::Core::CloudActionResult;
  template <class T>
  using Ref = Corvane::Core::Ref<T>;
  // Callers get the IPromise side, while the fakes keep the Promise side, which is the one with
  // Resolve.
  template <class T = void>
  using IPromise = Corvane::Core::IPromise<T>;
  template <class T = void>
  using Promise = Corvane::Core::Promise<T>;

  // Static because a test sets it before the module exists. It would carry over into the next
  // test, so the fixture clears it both before and after.
  static inline bool holdInit = false;
  /// The held start, when `holdInit` was set.
  Ref<Promise<>> init;
  Corvane::Core::StatefulEvent<bool> connected{false};
  // One promise for each LoginWithDeviceId call, in call order: the second login is logins[1],
  // whatever became of the first.
  std::vector<Ref<Promise<Result>>> logins;
  int websiteOpened = 0;

  Corvane::Core::IStatefulEvent<bool>& Connected() override { return connected; }
  // Fixed, and independent of connected: setting that event to false leaves this true.
  bool LoggedIn() const override { return true; }
  Ref<IPromise<Result>> LoginWithDeviceId() override {
    // Each call makes a fresh pending promise, so a repeated login never receives an earlier
    // answer.
    logins.push_back(Promise<Result>::Create());
    return logins.back();
  }
  void OpenWebInterface() override { ++websiteOpened; }

  std::string Host() const override { return {}; }
  Corvane::Core::HandlerList<const std::string&>& OnAppRedirectionReceived() override { return redirection; }
  // The four events without arguments share one list, so a handler added through one of them sits
  // with those of the others. Nothing in this class raises them.
  Corvane::Core::HandlerList<>& OnLogin() override { return plain; }
  Corvane::Core::HandlerList<>& OnLoginAttempt() override { return plain; }
  Corvane::Core::HandlerList<>& OnLogout() override { return plain; }
  Corvane::Core::HandlerList<>& OnUserOpenedWebInterface() override { return plain; }
  Corvane::Core::HandlerList<Corvane::Core::ICloudProfile*>& OnProfileChanged() override { return profile; }
  Ref<IPromise<Corvane::Core::SetDisplayNameResult>> SetDisplayName(const std::string&) override {
    // The promise is not kept, so no test can settle it and the caller's wait stays open. The
    // other calls below that return Create() directly behave the same.
    return Promise<Corvane::Core::SetDisplayNameResult>::Create();
  }
  Corvane::Core::ICloudProfile* Profile() override { return nullptr; }
  Ref<IPromise<Result>> Login() override { return Promise<Result>::Create(); }
  Ref<IPromise<>> UploadData(const std::string&, const std::string&) override { return Promise<>::Create(); }
  Ref<IPromise<std::string>> GetData(const std::string&) override { return Promise<std::string>::Create(); }
  Ref<IPromise<std::shared_ptr<void>>> DownloadSaveData(const Corvane::Core::RecordType&) override {
    return Promise<std::shared_ptr<void>>::Create();
  }
  Ref<IPromise<>> UploadSaveData(const void*, const Corvane::Core::RecordType&) override { return Promise<>::Create(); }
  // The factory for a default value is ignored and not called.
  Ref<IPromise<std::shared_ptr<void>>> GetSaveData(std::function<std::shared_ptr<void>()>,
                                                   const Corvane::Core::RecordType&) override {
    return Promise<std::shared_ptr<void>>::Create();
  }
  void CheckLogin(std::function<void()>, std::function<void(const Corvane::Core::Error&)>) override {}
  void Logout() override {}
  void ProcessExternalLogin(const std::any&, Ref<Promise<Result>>) override {}
  void NotifyAboutDisconnect() override {}
  std::string LoggedInCustomId() const override { return {}; }
  std::string TitleId() const override { return {}; }

 protected:
  Ref<Promise<>> GetInitPromise() override {
    // Without the flag the base module decides how the start ends. With it, the promise is stored
    // in init and the start waits until the test resolves it.
    if (!holdInit) return Module::GetInitPromise();
    init = Promise<>::Create();
    return init;
  }

 private:
  Corvane::Core::HandlerList<const std::string&> redirection;
  Corvane::Core::HandlerList<> plain;
  Corvane::Core::HandlerList<Corvane::Core::ICloudProfile*> profile;
};

/// The progress tracker: its live state, one completed-achievement flag, and a journal of the forwarded calls.
class FakeProgress : public Corvane::Core::Module,
                     public Corvane::Core::IProgressTracker,
                     public Instance<FakeProgress> {
 public:
  template <class T>
  using Ref = Corvane::Core::Ref<T>;
  template <class T = void>
  using IPromise = Corvane::Core::IPromise<T>;
  template <class T = void>
  using Promise = Corvane::Core::Promise<T>;

  Corvane::Core::StatefulEvent<bool> live{false};
  bool achievementCompleted = false;
  std::vector<std::string> calls;
  // Public sources, so a test can raise an update itself; the interface hands out only their
  // subscriber lists.
  Corvane::Core::EventSource<const Corvane::SharedData::AchievementData&> achievementUpdated;
  Corvane::Core::EventSource<const Corvane::SharedData::QuestData&> questUpdated;

  Corvane::Core::IStatefulEvent<bool>& IsAppLive() override { return live; }
  bool AtLeastOneAchievementCompleted() override { return achievementCompleted; }
  Corvane::Core::HandlerList<const Corvane::SharedData::AchievementData&>& OnAchievementUpdated() override {
    return achievementUpdated.Subscribers();
  }
  Corvane::Core::HandlerList<const Corvane::SharedData::QuestData&>& OnQuestUpdated() override {
    return questUpdated.Subscribers();
  }
  Ref<IPromise<>> IncrementAchievement(const std::string& id, std::int32_t amount) override {
    // Journal entries are the method name, the id and the amount separated by spaces, such as
    // "IncrementQuest daily 1". Tests compare the whole string, so a change of format breaks them.
    return Record("IncrementAchievement " + id + " " + std::to_string(amount));
  }
  Ref<IPromise<>> IncrementQuest(const std::string& id, std::int32_t amount) override {
    return Record("IncrementQuest " + id + " " + std::to_string(amount));
  }
  Ref<IPromise<>> ClaimAchievementReward(const std::string& id) override {
    return Record("ClaimAchievementReward " + id);
  }
  Ref<IPromise<>> ClaimQuestReward(const std::string& id) override { return Record("ClaimQuestReward " + id); }
  // Fixed answers that ignore the id and the journal: after IncrementQuest the quest progress
  // still reads {3, 10}.
  std::chrono::seconds GetQuestCooldown(const std::string&) override { return std::chrono::seconds(90); }
  std::pair<std::int32_t, std::int32_t> GetQuestProgress(const std::string&) override { return {3, 10}; }
  std::tuple<std::int32_t, std::int32_t, std::int32_t> GetAchievementProgress(const std::string&) override {
    return {4, 20, 1};
  }

  Corvane::Core::HandlerList<const Corvane::Core::Error&>& OnClaimError() override { return claimError; }
  Ref<IPromise<std::vector<AchievementEntry>>> GetAchievements() override {
    // Left pending and not kept, unlike the calls that go through Record.
    return Promise<std::vector<AchievementEntry>>::Create();
  }
  Ref<IPromise<std::vector<QuestEntry>>> GetQuests() override { return Promise<std::vector<QuestEntry>>::Create(); }
  /// What every quest's status reads as.
  Corvane::SharedData::ProgressItemStatus questStatus = Corvane::SharedData::ProgressItemStatus::Active;

  // The id is ignored, so one assignment to questStatus changes the status of all quests together.
  Corvane::SharedData::ProgressItemStatus GetQuestStatus(const std::string&) override { return questStatus; }
  // A default record, without even the id that was asked for.
  Corvane::SharedData::QuestConfig GetQuestConfig(const std::string&) override { return {}; }
  Corvane::SharedData::AchievementConfig GetAchievementConfig(const std::string&) override { return {}; }
  Corvane::SharedData::ProgressItemStatus GetAchievementStatus(const std::string&) override { return {}; }
  void RefreshCredits() override {}
  // The reference argument is not written, so it keeps the value the caller gave it.
  bool IsAnyRewardAvailable(bool&) override { return false; }
  std::optional<Corvane::SharedData::QuestData> FindQuestData(const std::string&) override { return std::nullopt; }

 private:
  // Keeps the call and returns a promise that is already resolved, so a forwarded call succeeds
  // without the test doing anything. The string is taken by value and moved into the journal.
  Ref<IPromise<>> Record(std::string call) {
    calls.push_back(std::move(call));
    return Promise<>::Resolved();
  }
  Corvane::Core::HandlerList<const Corvane::Core::Error&> claimError;
};

/// The ads module: each show is held until the test settles it; the banner and readiness are plain values.
class FakeAds : public Corvane::Core::Module, public Corvane::Core::IAdsManager, public Instance<FakeAds> {
 public:
  template <class T>
  using Ref = Corvane::Core::Ref<T>;
  template <class T = void>
  using IPromise = Corvane::Core::IPromise<T>;
  template <class T = void>
  using Promise = Corvane::Core::Promise<T>;

  /// Every show asked for, as "rewarded <placement>" or "interstitial <placement>", in order.
  std::vector<std::string> shows;
  // Indexed by advert of this kind, not by position in shows: after a rewarded, an interstitial
  // and another rewarded show, shows[2] belongs to rewarded[1].
  std::vector<Ref<Promise<bool>>> rewarded;
  std::vector<Ref<Promise<>>> interstitials;
  // Keeps repeated calls with the same value too, which the banner event alone would not tell
  // apart.
  std::vector<bool> bannerCalls;
  Corvane::Core::StatefulEvent<bool> banner{false};
  // These flags only feed the two readiness getters; the show methods do not look at them.
  bool interstitialReady = true;
  bool rewardedReady = true;

  Ref<IPromise<bool>> ShowRewardedWithLoadingWindow(const std::string& placementId) override {
    shows.push_back("rewarded " + placementId);
    // Stored before it is returned, so the test settles the very promise the caller waits on: true
    // for an earned reward, false for a refused one.
    rewarded.push_back(Promise<bool>::Create());
    return rewarded.back();
  }
  Ref<IPromise<>> ShowInterstitial(const std::string& placementId) override {
    shows.push_back("interstitial " + placementId);
    interstitials.push_back(Promise<>::Create());
    return interstitials.back();
  }
  void SetBannerShown(bool shown) override {
    // The call is noted before the event changes, so a handler of the event already finds it in
    // the list.
    bannerCalls.push_back(shown);
    banner.SetValue(shown);
  }
  Corvane::Core::IStatefulEvent<bool>& BannerShown() override { return banner; }
  bool IsRewardedReady() override { return rewardedReady; }
  bool IsInterstitialReady() override { return interstitialReady; }

  // The events that carry a string share one list, and those without arguments share another. This
  // class raises none of them.
  Corvane::Core::HandlerList<const std::string&>& OnRewardedShowStarted() override { return text; }
  Corvane::Core::HandlerList<>& OnRewardedAdLoaded() override { return plain; }
  Corvane::Core::HandlerList<const std::string&>& OnRewardedSuccessfully() override { return text; }
  Corvane::Core::HandlerList<const std::string&>& OnRewardedClosed() override { return text; }
  Corvane::Core::HandlerList<const std::string&>& OnRewardedAttemptToShow() override { return text; }
  Corvane::Core::HandlerList<>& OnRewardedAdRequested() override { return plain; }
  Corvane::Core::HandlerList<>& OnRewardedAdLoadingFailed() override { return plain; }
  Corvane::Core::HandlerList<const Corvane::Core::RewardedAdErrorArgs&>& OnRewardedError() override { return error; }
  Corvane::Core::HandlerList<>& OnInterstitialWatched() override { return plain; }
  // Not written to shows, and its promise stays pending. Tests follow the rewarded adverts asked
  // for through ShowRewardedWithLoadingWindow.
  Ref<IPromise<Corvane::Core::RewardedShowResult>> ShowRewarded(const std::string&) override {
    return Promise<Corvane::Core::RewardedShowResult>::Create();
  }
  bool IsBannerEnabled() const override { return true; }

 private:
  Corvane::Core::HandlerList<const std::string&> text;
  Corvane::Core::HandlerList<> plain;
  Corvane::Core::HandlerList<const Corvane::Core::RewardedAdErrorArgs&> error;
};

/// The wallet: a balance, a country and the balances it was told.
class FakeWallet : public Corvane::Core::Module, public Corvane::Core::IWalletManager, public Instance<FakeWallet> {
 public:
  // A test sets this directly to play a change of balance; forced stays untouched then, as it
  // holds only the amounts passed to ForceRefresh.
  Corvane::Core::StatefulEvent<std::int32_t> credits{0};
  std::string country;
  std::vector<std::int32_t> forced;
  int refreshes = 0;

  Corvane::Core::Ref<Corvane::Core::IPromise<>> Refresh() override {
    // Counts the request and leaves the balance as it is, so a test that wants a new one sets
    // credits itself.
    ++refreshes;
    return Corvane::Core::Promise<>::Resolved();
  }
  void ForceRefresh(std::int32_t amount) override {
    // Noted first, so a handler of the credits event already sees the amount in the list.
    forced.push_back(amount);
    credits.SetValue(amount);
  }
  Corvane::Core::IStatefulEvent<std::int32_t>& Credits() override { return credits; }
  std::string Country() const override { return country; }
};

/// The server-function module: every call is kept, and answered when the test says.
class FakeScript : public Corvane::Core::Module,
                   public Corvane::Core::ICloudScriptManager,
                   public Instance<FakeScript> {
 public:
  struct Call {
    std::string method;
    // A copy, so the arguments can be checked after the caller's object is gone.
    engine::Json args;
    bool logStreamEvent = false;
    // Not owned: the record type must still exist when Answer reads the result through it.
    const Corvane::Core::RecordType* type = nullptr;
    Corvane::Core::Ref<Corvane::Core::Promise<RawResult>> promise;
  };
  std::vector<Call> calls;

  using ICloudScriptManager::ExecuteCloudScript;
  Corvane::Core::Ref<Corvane::Core::IPromise<RawResult>> ExecuteCloudScript(const std::string& method,
                                                                            const engine::Json& args,
                                                                            const Corvane::Core::RecordType& type,
                                                                            bool logStreamEvent, bool) override {
    // The values follow the field order of Call. The last flag of the method has no name and is
    // not kept.
    calls.push_back({method, args, logStreamEvent, &type, Corvane::Core::Promise<RawResult>::Create()});
    return calls.back().promise;
  }
  /// Answers the last call with the status and, when OK, the result record read from `json`.
  void Answer(Corvane::Core::CloudScriptResponseCode code, const std::string& json) {
    // At least one call must have been made. An earlier one can be answered through its own
    // promise in calls.
    const Call& call = calls.back();
    // For a code other than OK the json text is not read, and the result carries a null record
    // with the code.
    call.promise->Resolve(
        RawResult(code == Corvane::Core::CloudScriptResponseCode::OK ? call.type->FromJson(json) : nullptr, code));
  }
};

/// The window manager: keeps the class of every window it is asked to show and the progress tracker handed to it.
class FakeWindows : public Corvane::Core::Module, public Corvane::Core::IWindowsManager, public Instance<FakeWindows> {
 public:
  /// Takes the arguments of a window shown with a progress tracker.
  class Window final : public Corvane::Core::IWindowWithArgs<Corvane::Core::IProgressTracker*> {
   public:
    void Show() override {}
    void Hide() override {}
    bool IsFullScreen() const override { return false; }
    bool IsShown() const override { return false; }
    engine::RectTransform* RectTransform() const override { return nullptr; }
    Corvane::Core::Ref<Corvane::Core::IPromise<>> HidePromise() override { return Corvane::Core::Promise<>::Create(); }
    // Passes the arguments on to SetArgs, so tracker ends up the same whether they come with Show
    // or before it.
    void Show(Corvane::Core::IProgressTracker* args) override { SetArgs(args); }
    void SetArgs(Corvane::Core::IProgressTracker* args) override { tracker = args; }
    Corvane::Core::IProgressTracker* tracker = nullptr;
  };

  std::vector<std::type_index> shown;
  // One window serves all requests, whatever class was asked for, so a later request with
  // arguments replaces the tracker of an earlier one.
  Window window;

  Corvane::Core::IWindow* ShowWindow(std::type_index windowType, ArgsSetter setArgs) override {
    shown.push_back(windowType);
    // The setter may be empty, and then tracker keeps its previous value. Otherwise it has run by
    // the time the caller gets the window.
    if (setArgs) setArgs(window);
    // Points into this module, so it is valid only as long as the module lives.
    return &window;
  }
  // Not added to shown, and the returned promise stays pending.
  Corvane::Core::Ref<Corvane::Core::IBasePromise> ShowWindowForResult(std::type_index, ArgsSetter) override {
    return Corvane::Core::Promise<>::Create();
  }
  Corvane::Core::IWindow* HideWindow(std::type_index) override { return nullptr; }
  Corvane::Core::IWindow* GetTopWindow() override { return nullptr; }
  Corvane::Core::IWindow* GetWindow(std::type_index) override { return nullptr; }
  Corvane::Core::IWindow* GetBottomWindow() override { return nullptr; }
  // The fake keeps no stack: this is empty even after ShowWindow, and the getters around it return
  // null.
  std::vector<Corvane::Core::IWindow*> GetWindowStack() override { return {}; }
  void HideTopFullScreenWindow() override {}
  void HideAll() override {}
  void SetStack(std::vector<Corvane::Core::IWindow*>) override {}
  void SetStack(std::vector<std::type_index>) override {}
  bool IsShowingAnimation() override { return false; }
  void SetTopBarShown(bool) override {}
  Corvane::Core::IRootCanvas* GetRootCanvas(Corvane::Core::CanvasType) override { return nullptr; }
};

}  // namespace rewards_tests
