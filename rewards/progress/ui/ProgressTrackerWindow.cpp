/*
 * Drives a window of three tabs whose lists are filled from promises. Init prepares the scene
 * objects and defers the tab set-up until the modules exist; OnStartShowing then takes the
 * tracker, subscribes to it once and picks a tab. Tab choices, whether by click or by code, go
 * through OnTabPanelClick, which swaps the pages and starts the matching reload. The reloads share
 * one loading flag, and Update fades the icon towards it. Callbacks hold an ObjectRef to the
 * window and test it, since they may run after the window is gone.
 */
#include "rewards/progress/ui/ProgressTrackerWindow.h"

#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/boot/IBoot.h"
#include "core/interfaces/IOfferWall.h"
#include "core/interfaces/IWindowsManager.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "rewards/offerwall/OfferView.h"
#include "rewards/progress/ui/AchievementView.h"
#include "rewards/progress/ui/QuestView.h"
#include "ui/messages/PopUpWindow.h"
#include "ui/windows/WindowsManager.h"

namespace Corvane::ProgressTracker::UI {
namespace {
// This is the IOfferWall module, separate from the ICustomOfferWall module that fills the offers
// tab.
bool HasExternalOfferWall() {
  Core::IApp* app = Core::App<>::Core();
  return app != nullptr && app->GetModule<Core::IOfferWall>() != nullptr;
}
}  // namespace

void ProgressTrackerWindow::Init(Windows::WindowsManager* windowsManager) {
  WindowWithArgs::Init(windowsManager);
  if (engine::CanvasGroup* icon = loadingIcon.Get()) {
    icon->SetAlpha(1);
    icon->GetGameObject()->SetActive(true);
  }
  // The pages are activated here and later hidden through their canvas group only, so a hidden
  // page stays active and its list can still be filled.
  for (TabPanel* tab : {achievementsPanel.Get(), questsPanel.Get(), offerWallPanel.Get()})
    if (tab != nullptr) tab->GetGameObject()->SetActive(true);

  engine::ObjectRef<ProgressTrackerWindow> self(this);
  Core::IApp* app = Core::App<>::Core();
  if (Core::IBoot* boot = app != nullptr ? app->Boot() : nullptr) {
    // Returning to the application repeats the show steps with the same tracker. The lists are
    // reloaded, the credits are refreshed if the interval has passed, and the tab can change if a
    // reward has become claimable meanwhile.
    resumed = boot->OnResumed().SubscribeScoped([self] {
      ProgressTrackerWindow* window = self.Get();
      if (window != nullptr && window->IsShown()) window->OnStartShowing(window->Arguments());
    });
  }
  if (engine::Button* close = closeReconnectButton.Get()) {
    close->OnClick().AddListener(this, [self] {
      if (self.Get() != nullptr) self->Hide();
    });
  }
  Core::App<>::WaitForState(Core::AppState::ModulesInitialized, [self] {
    if (self.Get() != nullptr) self->SetUpTabs();
  });
  // Starts as true so that the icon is up until the first list arrives.
  loading = true;
}

// Runs once the modules are initialised, because the offer wall is looked up among them. Each
// panel's Init also hides it, so no page is visible until OnTabPanelClick shows one.
void ProgressTrackerWindow::SetUpTabs() {
  Core::IApp* app = Core::App<>::Core();
  offerWall = app != nullptr ? app->GetModule<Core::ICustomOfferWall>() : nullptr;
  engine::ObjectRef<ProgressTrackerWindow> self(this);
  auto onClick = [self](TabPanel& tab) {
    if (self.Get() != nullptr) self->OnTabPanelClick(tab);
  };
  if (TabPanel* tab = achievementsPanel.Get()) tab->Init(onClick, true, selectedColor, unselectedColor);
  if (TabPanel* tab = questsPanel.Get()) tab->Init(onClick, true, selectedColor, unselectedColor);
  // The offers tab keeps its open button only when there is a custom offer wall to fetch from; the
  // other two always have theirs.
  if (TabPanel* tab = offerWallPanel.Get()) tab->Init(onClick, offerWall != nullptr, selectedColor, unselectedColor);
}

void ProgressTrackerWindow::OnStartShowing(Core::IProgressTracker* const& tracker) {
  WindowWithArgs::OnStartShowing(tracker);
  const float now = engine::Time::RealtimeSinceStartup();
  // The comparison is strict and uses real time, so pausing the game does not stretch the
  // interval. After a refresh at 100 s, a show at 103 s skips it (3 > 5 fails) and one at 106 s
  // refreshes again.
  if (tracker != nullptr && now - lastRefreshTime > RefreshInterval) {
    lastRefreshTime = now;
    tracker->RefreshCredits();
  }
  // Only the first non-null tracker is kept and subscribed to; later shows leave these
  // subscriptions as they are.
  if (progressTracker == nullptr && tracker != nullptr) {
    progressTracker = tracker;
    engine::ObjectRef<ProgressTrackerWindow> self(this);
    claimError = tracker->OnClaimError().SubscribeScoped([self](const Core::Error&) {
      if (self.Get() != nullptr) self->ShowGenericError();
    });
    achievementUpdated = tracker->OnAchievementUpdated().SubscribeScoped([self](const SharedData::AchievementData&) {
      if (self.Get() != nullptr) self->ReloadAchievements();
    });
    questUpdated = tracker->OnQuestUpdated().SubscribeScoped([self](const SharedData::QuestData&) {
      if (self.Get() != nullptr) self->ReloadQuests();
    });
  }
  // The fallback is the last tab, or the achievements on the first show. A claimable reward
  // overrides it: with the offers shown last and only an achievement claimable, the achievements
  // open. IsAnyRewardAvailable sets `quest` to tell which of the two tabs has the reward.
  TabPanel* tab = activeTabPanel.Get() != nullptr ? activeTabPanel.Get() : achievementsPanel.Get();
  bool quest = false;
  if (progressTracker != nullptr && progressTracker->IsAnyRewardAvailable(quest))
    tab = quest ? questsPanel.Get() : achievementsPanel.Get();
  if (tab != nullptr) OnTabPanelClick(*tab);
}

void ProgressTrackerWindow::OnTabPanelClick(TabPanel& tab) {
  // The active tab is hidden before the new one is shown. When both are the same tab, as on a
  // repeated show, the reverse order would leave it hidden.
  if (TabPanel* active = activeTabPanel.Get()) active->Hide();
  if (engine::GameObject* external = externalOfferWallButton.Get())
    external->SetActive(tab.ShowExternalOfferWallButton() && HasExternalOfferWall());
  activeTabPanel = &tab;
  tab.Show();
  if (&tab == achievementsPanel.Get()) {
    ReloadAchievements();
  } else if (&tab == questsPanel.Get()) {
    ReloadQuests();
  } else if (&tab == offerWallPanel.Get()) {
    ReloadOffers();
  }
}

// Called for the open tab and for each achievement update, even while another tab is shown. It
// does not raise `loading`, so the old rows stay in place without the icon until the new ones
// replace them. Before the first tracker arrives it does nothing.
void ProgressTrackerWindow::ReloadAchievements() {
  if (progressTracker == nullptr) return;
  engine::ObjectRef<ProgressTrackerWindow> self(this);
  progressTracker->GetAchievements()->Done([self](const std::vector<Core::IProgressTracker::AchievementEntry>& rows) {
    ProgressTrackerWindow* window = self.Get();
    if (window == nullptr) return;
    TabPanel* tab = window->achievementsPanel.Get();
    if (Utils::UI::ElementSet* list = tab != nullptr ? tab->List() : nullptr)
      list->SetUp<AchievementView, AchievementView::Entry>(rows);
    window->loading = false;
  });
}

void ProgressTrackerWindow::ReloadQuests() {
  if (progressTracker == nullptr) return;
  engine::ObjectRef<ProgressTrackerWindow> self(this);
  progressTracker->GetQuests()->Done([self](const std::vector<Core::IProgressTracker::QuestEntry>& rows) {
    ProgressTrackerWindow* window = self.Get();
    if (window == nullptr) return;
    TabPanel* tab = window->questsPanel.Get();
    if (Utils::UI::ElementSet* list = tab != nullptr ? tab->List() : nullptr)
      list->SetUp<QuestView, QuestView::Entry>(rows);
    window->loading = false;
  });
}

void ProgressTrackerWindow::ReloadOffers() {
  TabPanel* tab = offerWallPanel.Get();
  Utils::UI::ElementSet* list = tab != nullptr ? tab->List() : nullptr;
  // Old offers are removed before the fetch, so they cannot be tapped while new ones load; without
  // an offer wall the list simply stays empty.
  if (list != nullptr) list->Clear();
  if (offerWall == nullptr) return;
  loading = true;
  engine::ObjectRef<ProgressTrackerWindow> self(this);
  // The promise is kept in a local so that both handlers attach to the same fetch rather than
  // starting a second one.
  const auto fetch = offerWall->FetchOffersData();
  fetch->Done([self] {
    ProgressTrackerWindow* window = self.Get();
    if (window == nullptr) return;
    TabPanel* page = window->offerWallPanel.Get();
    if (Utils::UI::ElementSet* rows = page != nullptr ? page->List() : nullptr)
      rows->SetUp<Zentavo::UI::OfferView, SharedData::OfferData>(window->offerWall->GetOffers());
    window->loading = false;
  });
  // A failed fetch leaves the list empty and says so, instead of keeping the loading icon up.
  fetch->Catch([self](const Core::Error&) {
    ProgressTrackerWindow* window = self.Get();
    if (window == nullptr) return;
    window->loading = false;
    window->ShowGenericError();
  });
}

// Serves both failed claims and failed offer fetches. Without a windows manager the error is not
// shown.
void ProgressTrackerWindow::ShowGenericError() {
  if (Windows::WindowsManager* manager = Manager()) manager->Show<Windows::PopUpWindow>(std::string("generic_error"));
}

void ProgressTrackerWindow::Update() {
  engine::CanvasGroup* icon = loadingIcon.Get();
  if (icon == nullptr || !IsShown()) return;
  // Each frame covers a share of the remaining distance, so the fade slows as it nears its target.
  // With loading false and frames of 0.02 s the share is 0.4, and alpha goes 1, 0.6, 0.36.
  // Unscaled time keeps the fade running when game time is stopped.
  icon->SetAlpha(engine::Mathf::Lerp(icon->Alpha(), loading ? 1.0f : 0.0f, 20.0f * engine::Time::UnscaledDeltaTime()));
}

void ProgressTrackerWindow::Describe(engine::FieldVisitor& visitor) {
  WindowWithArgs::Describe(visitor);
  visitor.Field("achievementsPanel", achievementsPanel);
  visitor.Field("questsPanel", questsPanel);
  visitor.Field("offerWallPanel", offerWallPanel);
  visitor.Field("externalOfferWallButton", externalOfferWallButton);
  visitor.Field("loadingIcon", loadingIcon);
  visitor.Field("selectedColor", selectedColor);
  visitor.Field("unselectedColor", unselectedColor);
  visitor.Field("closeReconnectButton", closeReconnectButton);
}
}  // namespace Corvane::ProgressTracker::UI
