#pragma once

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "race/bridges/IUiManagerNew.h"
#include "race/flow/GameMode.h"
#include "race/flow/UserActionOnFinish.h"
#include "screens/finish/GetCoinButton.h"
#include "screens/finish/LeaderboardPanel.h"
#include "screens/panels/UiPanelBase.h"
#include "screens/season/ProgressBarScript.h"

namespace GameUI {

/// The panel after a normal race: the race leaderboard, the map's world record with the player's best time and
/// percentile (when the tuning shows it), and, once the season bar has filled, the buttons that fit the result.
/// Every button ends in `GameManager::SetUserActionOnFinish`; the two try-again buttons show their advert first.
///
/// While a fill is pending the return button always exits, so a season completed by an earlier race is never
/// confirmed again from a race that completed nothing.
class FinishUi : public UiPanelBase, public IFinishUi {
  ENGINE_TYPE(FinishUi)

  /// The season bar of this panel: the result's buttons wait until its fill has ended.
  engine::ObjectRef<ProgressBarScript> progressBarScript;
  engine::ObjectRef<GetCoinButton> getCoinButton;
  /// Exit, or confirm the completed season; shown throughout.
  engine::ObjectRef<engine::Button> returnToMainMenuButton;
  /// Try again after an interstitial (a lost race at the season's first stage).
  engine::ObjectRef<engine::Button> tryAgainWithoutVideoButton;
  /// Try again after a rewarded advert (a lost race at a later stage).
  engine::ObjectRef<engine::Button> tryAgainVideoButton;
  engine::ObjectRef<engine::Button> seasonCompletedButton;
  engine::ObjectRef<engine::Button> nextMatchButton;
  /// The block of the record texts.
  engine::ObjectRef<engine::GameObject> recordPanel;
  engine::ObjectRef<engine::Text> percentageText;
  engine::ObjectRef<engine::Text> worldRecordSec;
  engine::ObjectRef<engine::Text> personalRecordSec;

  void Describe(engine::FieldVisitor& visitor) override;
  /// Wires the buttons; the return button starts as exit.
  void Start() override;

  /// Fills the panel after a normal race of `gameMode`: the leaderboard, the record block, and the result's buttons
  /// once the season bar has filled; `rank` is not used.
  void UpdateFinishUi(GameMode gameMode, int rank);
  /// Shows the buttons of the season result and points the return button at its choice.
  void UpdateProcessButton();

  ILeaderboardPanel* leaderBoardPanel() override { return &leaderboard_; }
  LeaderboardPanel& Leaderboard() { return leaderboard_; }

 private:
  void FillRecord();
  /// The season bar of this panel is still filling.
  bool SeasonBarFilling() const {
    const ProgressBarScript* bar = progressBarScript.Get();
    return bar && bar->FillAnimRunning();
  }
  void BindReturn(UserActionOnFinish action);
  void TryAgainAfterInterstitial();
  void TryAgainAfterRewarded();

  LeaderboardPanel leaderboard_;
};

}  // namespace GameUI
