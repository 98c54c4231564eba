/*
 * Answers the race's calls to screens, adverts, analytics, store and SDK, and writes the commands
 * as text to one journal, so a test can check their order across all of them. State queries such
 * as isRewardedReady leave no entry. The nested fakes keep a reference to their owner and read its
 * public switches at call time, so a test may change a switch between calls. Callbacks run inside
 * the call unless a hold switch parks them until the test releases them.
 */
#include "RaceFakes.h"

#include <fmt/format.h>

#include <stdexcept>

#include "race/flow/GameManager.h"

namespace race_tests {

// One object plays the screen manager and four of its screens, so those getters return this. The
// world record and in-race screens are plain members, handed out by address and valid as long as
// this object.
struct FakeBridges::Screens final : IUiManagerNew, IBonusLoadingUi, IMainMenuUi, IFinishUi, ILeaderboardPanel {
  explicit Screens(FakeBridges& owner) : owner(owner) {}
  IBonusLoadingUi* bonusLoadingUi() override { return this; }
  IFinishUi* finishUi() override { return this; }
  IMainMenuUi* mainMenuUi() override { return this; }
  IWorldRecordUi* worldRecordUi() override { return &worldRecord; }
  IGamePlayUi* gamePlayUi() override { return &gamePlay; }
  ILeaderboardPanel* leaderBoardPanel() override { return this; }
  void ShowPanel(UiPanelType panelType) override {
    // The panel is written as its enum number, so expected entries must be built from the same
    // cast.
    owner.journal.push_back(fmt::format("ShowPanel {}", static_cast<int>(panelType)));
  }
  void SetLapCount(int currentLap, int maxLap) override {
    owner.journal.push_back(fmt::format("SetLapCount {} {}", currentLap, maxLap));
  }
  void SetEliminatePlayer(int playerID, const std::string& playerName, const engine::Color& /*color*/) override {
    owner.journal.push_back(fmt::format("SetEliminatePlayer {} {}", playerID, playerName));
  }
  void StartLoading(std::function<void()> callback) override {
    owner.journal.push_back("StartLoading");
    // A held callback waits for FinishBonusLoading; a second held call replaces the first. Without
    // the hold it runs before StartLoading returns, and a null one is skipped.
    if (owner.holdBonusLoading) {
      owner.pendingBonus_ = std::move(callback);
    } else if (callback) {
      callback();
    }
  }
  void SetActive(bool active) override { owner.journal.push_back(fmt::format("BonusLoading active {}", active)); }
  void CheckForBonusLevel() override { owner.journal.push_back("CheckForBonusLevel"); }
  void FixedRaceFinish() override { owner.journal.push_back("FixedRaceFinish"); }
  void BattleRoyaleFinished() override { owner.journal.push_back("BattleRoyaleFinished"); }

  FakeBridges& owner;
  IWorldRecordUi worldRecord;
  IGamePlayUi gamePlay;
};

struct FakeBridges::Ads final : IAdManager {
  explicit Ads(FakeBridges& owner) : owner(owner) {}
  void showInterstitial(std::function<void()> closeCallback) override {
    owner.journal.push_back("showInterstitial");
    // Works like the bonus loading hold, with CloseAdvert as the release.
    if (owner.holdAdverts) {
      owner.pendingAdvert_ = std::move(closeCallback);
    } else if (closeCallback) {
      closeCallback();
    }
  }
  bool _interstitialAvailable() const override { return owner.interstitialAvailable; }
  void showRewarded(std::function<void()> rewardAction) override {
    owner.journal.push_back("showRewarded");
    // The reward is granted inside the call, or not at all when rewardedWatched is false. The
    // rewardedReady switch is not consulted here.
    if (owner.rewardedWatched && rewardAction) rewardAction();
  }
  bool isRewardedReady() const override { return owner.rewardedReady; }
  FakeBridges& owner;
};

// Serves three bridges from one object, so their events land in the journal under the bare method
// name, without the interface they came through.
struct FakeBridges::Analytics final : IAnalyticsManager, IFireBase, IMyBrickly {
  explicit Analytics(FakeBridges& owner) : owner(owner) {}
  void CompletedLevel(int level) override { owner.journal.push_back(fmt::format("CompletedLevel {}", level)); }
  void PlayMapForWorldRecord() override { owner.journal.push_back("PlayMapForWorldRecord"); }
  void WorldRecordButtonClicked() override { owner.journal.push_back("WorldRecordButtonClicked"); }
  void FreeGoldButtonClicked() override { owner.journal.push_back("FreeGoldButtonClicked"); }
  void FreeGoldButtonCompleted() override { owner.journal.push_back("FreeGoldButtonCompleted"); }
  void BonusRewardedButtonClicked() override { owner.journal.push_back("BonusRewardedButtonClicked"); }
  void BonusRewardedButtonCompleted() override { owner.journal.push_back("BonusRewardedButtonCompleted"); }
  void GameWinEvent(MapIndex mapID) override { owner.journal.push_back(fmt::format("GameWinEvent {}", mapID.value)); }
  void GameLoseEvent(MapIndex mapID) override { owner.journal.push_back(fmt::format("GameLoseEvent {}", mapID.value)); }
  void WinLevel(int level, GameMode mode) override {
    owner.journal.push_back(fmt::format("WinLevel {} {}", level, GameModeName(mode)));
  }
  void LoseLevel(int level, GameMode mode) override {
    owner.journal.push_back(fmt::format("LoseLevel {} {}", level, GameModeName(mode)));
  }
  void LogEvent(Event eventType, const std::string& eventName) override {
    // The quotes keep an empty event name visible, as in "LogEvent 3 ''".
    owner.journal.push_back(fmt::format("LogEvent {} '{}'", static_cast<int>(eventType), eventName));
  }
  FakeBridges& owner;
};

struct FakeBridges::Rest final : IStoreManager, IZentavo, IMultiLanguageControl {
  explicit Rest(FakeBridges& owner) : owner(owner) {}
  std::shared_ptr<engine::Texture2D> TshirtInUse() override { return owner.shirt; }
  int CharacterInUse() override { return owner.characterInUse; }
  int AnimationInUse() override { return owner.animationInUse; }
  void Init(std::function<void()> success, std::function<void(const std::exception&)> error) override {
    owner.journal.push_back("Init");
    // Exactly one outcome is reported, before Init returns. Neither changes sdkConnected, which a
    // test sets on its own.
    if (owner.sdkStartError.empty()) {
      if (success) success();
    } else if (error) {
      error(std::runtime_error(owner.sdkStartError));
    }
  }
  bool IsConnected() const override { return owner.sdkConnected; }
  void SetBannerShown(bool shown) override { owner.journal.push_back(fmt::format("SetBannerShown {}", shown)); }
  void ShowRateUsWindow() override { owner.journal.push_back("ShowRateUsWindow"); }
  // The prefix shows which key was asked for: "play" gives "text:play".
  std::string GetText(const std::string& key) override { return "text:" + key; }
  FakeBridges& owner;
};

FakeBridges::FakeBridges()
    : screens_(std::make_unique<Screens>(*this)),
      ads_(std::make_unique<Ads>(*this)),
      analytics_(std::make_unique<Analytics>(*this)),
      rest_(std::make_unique<Rest>(*this)) {
  bonusFinishPanel = engine::GameObject::Create("BonusFinishPanel");
  eliminationNotice = engine::GameObject::Create("EliminationNotice");
  screens_->bonusFinishUi = bonusFinishPanel;
  screens_->gamePlay.eliminateGo = eliminationNotice;
  // The bridges get raw pointers while the unique_ptrs keep ownership. A fake that serves several
  // interfaces is installed once under each, and the destructor must undo every one of these.
  Bridge<IUiManagerNew>::Install(screens_.get());
  Bridge<IAdManager>::Install(ads_.get());
  Bridge<IAnalyticsManager>::Install(analytics_.get());
  Bridge<IFireBase>::Install(analytics_.get());
  Bridge<IMyBrickly>::Install(analytics_.get());
  Bridge<IStoreManager>::Install(rest_.get());
  Bridge<IZentavo>::Install(rest_.get());
  Bridge<IMultiLanguageControl>::Install(rest_.get());
  // The handler captures this and uses screens_. The subscription member is declared after the
  // fakes, so it is destroyed before them.
  searching_ = GameManager::StartSearchingEvent.SubscribeScoped([this] {
    screens_->ShowPanel(UiPanelType::Search);
    if (!holdMatchmaking) EndMatchmaking();
  });
}

// Uninstalling happens in the destructor body, while the fakes still exist; the members are freed
// only after it.
FakeBridges::~FakeBridges() {
  Bridge<IUiManagerNew>::Uninstall(screens_.get());
  Bridge<IAdManager>::Uninstall(ads_.get());
  Bridge<IAnalyticsManager>::Uninstall(analytics_.get());
  Bridge<IFireBase>::Uninstall(analytics_.get());
  Bridge<IMyBrickly>::Uninstall(analytics_.get());
  Bridge<IStoreManager>::Uninstall(rest_.get());
  Bridge<IZentavo>::Uninstall(rest_.get());
  Bridge<IMultiLanguageControl>::Uninstall(rest_.get());
}

void FakeBridges::EndMatchmaking() {
  journal.push_back("matchmaking ended");
  // StartGame comes before the in-race panel, so whatever it journals stands between "matchmaking
  // ended" and that ShowPanel entry. Without a manager the panel is still shown.
  if (GameManager* manager = GameManager::Instance()) manager->StartGame();
  screens_->ShowPanel(UiPanelType::GamePlay);
}

void FakeBridges::FinishBonusLoading() {
  // The pending callback is emptied before it runs, so a loading screen it starts can be held in
  // turn, and a second call with nothing held does nothing.
  if (auto callback = std::exchange(pendingBonus_, nullptr)) callback();
}

void FakeBridges::CloseAdvert() {
  if (auto callback = std::exchange(pendingAdvert_, nullptr)) callback();
}

std::vector<std::string> FakeBridges::Calls(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& entry : journal) {
    // Matching is by prefix alone, so "WinLevel 1" also finds "WinLevel 12 ..."; results keep the
    // journal's order.
    if (entry.starts_with(prefix)) found.push_back(entry);
  }
  return found;
}

}  // namespace race_tests
