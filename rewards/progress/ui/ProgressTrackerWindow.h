#pragma once

#include "core/interfaces/ICustomOfferWall.h"
#include "core/interfaces/IProgressTracker.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/math/Color.h"
#include "rewards/progress/ui/TabPanel.h"
#include "ui/windows/WindowWithArgs.h"

namespace Corvane::ProgressTracker::UI {
/// The player's achievements, quests and in-app offers, one tab each, with their claim buttons. It opens on the tab
/// of a reward ready to claim (the quests before the achievements), else on the tab shown last; the lists follow the
/// tracker's updates also while the window is hidden, and the wallet is refreshed at most once in five seconds of
/// real time. A failed claim shows the "generic_error" message. Main thread only.
class ProgressTrackerWindow : public Windows::WindowWithArgs<Core::IProgressTracker*> {
  ENGINE_TYPE(ProgressTrackerWindow)

  /// Seconds of real time within which a second show does not refresh the wallet.
  static constexpr float RefreshInterval = 5.0f;

  using WindowWithArgs::OnStartShowing;

  void Init(Windows::WindowsManager* windowsManager) override;
  void OnStartShowing(Core::IProgressTracker* const& tracker) override;
  void Update() override;

  /// Shows `tab` in place of the active one and reloads its list.
  void OnTabPanelClick(TabPanel& tab);

  TabPanel* AchievementsPanel() const { return achievementsPanel.Get(); }
  TabPanel* QuestsPanel() const { return questsPanel.Get(); }
  TabPanel* OfferWallPanel() const { return offerWallPanel.Get(); }
  /// The tab shown, or null before the first show.
  TabPanel* ActiveTabPanel() const { return activeTabPanel.Get(); }
  /// True while a list is being fetched.
  bool Loading() const { return loading; }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void SetUpTabs();
  void ReloadAchievements();
  void ReloadQuests();
  void ReloadOffers();
  void ShowGenericError();

  engine::ObjectRef<TabPanel> achievementsPanel;
  engine::ObjectRef<TabPanel> questsPanel;
  engine::ObjectRef<TabPanel> offerWallPanel;
  engine::ObjectRef<engine::GameObject> externalOfferWallButton;
  engine::ObjectRef<engine::CanvasGroup> loadingIcon;
  engine::Color selectedColor{1, 1, 1, 1};
  engine::Color unselectedColor{0.5f, 0.5f, 0.5f, 1};
  engine::ObjectRef<engine::Button> closeReconnectButton;

  Core::IProgressTracker* progressTracker = nullptr;
  Core::ICustomOfferWall* offerWall = nullptr;
  float lastRefreshTime = 0;
  bool loading = false;
  engine::ObjectRef<TabPanel> activeTabPanel;

  engine::ScopedSubscription resumed;
  engine::ScopedSubscription claimError;
  engine::ScopedSubscription achievementUpdated;
  engine::ScopedSubscription questUpdated;
};
}  // namespace Corvane::ProgressTracker::UI
