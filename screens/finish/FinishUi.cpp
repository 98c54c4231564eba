/*
 * Fills the finish panel in two stages. `UpdateFinishUi` writes the leaderboard and the records at
 * once and hides the result's buttons; `UpdateProcessButton` later shows those that fit the
 * season's state. A tap ends in `Choose`, which hands the decision to the game manager, either
 * directly or from an advert's callback. Callbacks that need the panel hold an `ObjectRef` and
 * look it up when they run, because the panel may be gone by then.
 */
#include "screens/finish/FinishUi.h"

#include <string>

#include "engine/assets/FieldVisitor.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IAdManager.h"
#include "race/bridges/IMyBrickly.h"
#include "race/flow/GameManager.h"
#include "race/records/MapRecordManager.h"
#include "race/records/RecordFormat.h"
#include "race/records/WorldRecordData.h"
#include "race/scheduling/BasicCoroutineHandler.h"
#include "race/seasons/SeasonManager.h"
#include "race/tuning/FirebaseController.h"
#include "screens/finish/PercentSentence.h"

namespace GameUI {
namespace {

// Without a game manager the choice is dropped.
void Choose(UserActionOnFinish action) {
  if (GameManager* manager = GameManager::Instance()) manager->SetUserActionOnFinish(action);
}

// A button left unset in the layout is skipped, so callers need no check of their own.
void SetShown(const engine::ObjectRef<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.Get()) b->GetGameObject()->SetActive(shown);
}

void SetText(const engine::ObjectRef<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

void FinishUi::Describe(engine::FieldVisitor& visitor) {
  // The leaderboard is a plain member and not a component, so its three references are listed here
  // beside the panel's own fields.
  UiPanelBase::Describe(visitor);
  visitor.Field("progressBarScript", progressBarScript);
  visitor.Field("leaderBoard", leaderboard_.leaderBoard);
  visitor.Field("leaderBoardLayout", leaderboard_.leaderBoardLayout);
  visitor.Field("leaderBoardItems", leaderboard_.leaderBoardItems);
  visitor.Field("getCoinButton", getCoinButton);
  visitor.Field("returnToMainMenuButton", returnToMainMenuButton);
  visitor.Field("tryAgainWithoutVideoButton", tryAgainWithoutVideoButton);
  visitor.Field("tryAgainVideoButton", tryAgainVideoButton);
  visitor.Field("seasonCompletedButton", seasonCompletedButton);
  visitor.Field("nextMatchButton", nextMatchButton);
  visitor.Field("recordPanel", recordPanel);
  visitor.Field("percentageText", percentageText);
  visitor.Field("worldRecordSec", worldRecordSec);
  visitor.Field("personalRecordSec", personalRecordSec);
}

void FinishUi::Start() {
  engine::ObjectRef<FinishUi> self = this;
  BindReturn(UserActionOnFinish::Exit);
  if (engine::Button* button = tryAgainWithoutVideoButton.Get()) {
    button->OnClick().AddListener([self] {
      if (FinishUi* panel = self.Get()) panel->TryAgainAfterInterstitial();
    });
  }
  if (engine::Button* button = tryAgainVideoButton.Get()) {
    button->OnClick().AddListener([self] {
      if (FinishUi* panel = self.Get()) panel->TryAgainAfterRewarded();
    });
  }
  if (engine::Button* button = seasonCompletedButton.Get()) {
    button->OnClick().AddListener([] { Choose(UserActionOnFinish::CompleteSeason); });
  }
  if (engine::Button* button = nextMatchButton.Get()) {
    button->OnClick().AddListener([] { Choose(UserActionOnFinish::NextLevel); });
  }
}

void FinishUi::BindReturn(UserActionOnFinish action) {
  engine::Button* button = returnToMainMenuButton.Get();
  if (!button) return;
  // Clearing comes first because listeners add up: without it, a tap after a completed season
  // would send `Exit` and then `CompleteSeason`.
  button->OnClick().RemoveAllListeners();
  button->OnClick().AddListener([action] { Choose(action); });
}

void FinishUi::TryAgainAfterInterstitial() {
  if (IAdManager* ads = Bridge<IAdManager>::Get()) {
    // The retry is chosen in the advert's callback, not at the tap. With no advert manager the
    // branch below retries at once, so this button works without adverts.
    ads->showInterstitial([] { Choose(UserActionOnFinish::TryAgain); });
  } else {
    Choose(UserActionOnFinish::TryAgain);
  }
}

void FinishUi::TryAgainAfterRewarded() {
  IAdManager* ads = Bridge<IAdManager>::Get();
  if (!ads) return;  // no rewarded advert to watch: the tap does nothing
  ads->showRewarded([] {
    // Runs only as the reward callback, so asking for the advert does not by itself restart the
    // race. The choice is made before the event is reported, and a missing event bridge does not
    // hold it back.
    Choose(UserActionOnFinish::TryAgain);
    if (IMyBrickly* events = Bridge<IMyBrickly>::Get()) events->LogEvent(IMyBrickly::Event::TryAgainForAds, "");
  });
}

void FinishUi::UpdateFinishUi(GameMode gameMode, int /*rank*/) {
  if (gameMode == GameMode::fixedLap) {
    leaderboard_.FixedRaceFinish();
  } else {
    leaderboard_.BattleRoyaleFinished();
  }
  FillRecord();

  // Cleared on every fill, since `UpdateProcessButton` only switches buttons on; a button from the
  // previous race would otherwise stay beside the new ones.
  SetShown(tryAgainWithoutVideoButton, false);
  SetShown(tryAgainVideoButton, false);
  SetShown(seasonCompletedButton, false);
  SetShown(nextMatchButton, false);
  if (GetCoinButton* coin = getCoinButton.Get()) {
    coin->GetGameObject()->SetActive(false);
    // The texts are refreshed while the button is hidden, so they are ready when a won race shows
    // it.
    coin->UpdateInfo();
  }
  // Until the buttons of this result show, the return button exits: a confirmation left from an earlier season's
  // finish must not run for this race.
  BindReturn(UserActionOnFinish::Exit);

  engine::ObjectRef<FinishUi> self = this;
  auto showButtons = [self] {
    if (FinishUi* panel = self.Get()) panel->UpdateProcessButton();
  };
  if (BasicCoroutineHandler* handler = BasicCoroutineHandler::Instance()) {
    handler->WaitUntil([self] { return self.Get() && self->SeasonBarFilling(); }, showButtons);
  } else {
    // With no handler to wait on, the buttons show straight away; otherwise the player would be
    // left with only the return button.
    showButtons();
  }
}

void FinishUi::FillRecord() {
  if (!FirebaseController::ShowRecordOnFinishUi) {
    // The texts are left as they were, since their block is hidden.
    if (engine::GameObject* block = recordPanel.Get()) block->SetActive(false);
    return;
  }
  GameManager* manager = GameManager::Instance();
  // Without a manager the map falls back to index 0 and there is no table: the world record reads
  // "-", while the personal time is the one kept for map 0.
  const int map = manager ? manager->currentMapIndex.value : 0;
  const WorldRecordData* table = manager ? manager->worldRecord.get() : nullptr;
  const float personal = MapRecordManager::Instance().MyRecords().GetTimeOfMap(map);
  const float record = table ? table->GetWorldRecordDataOfMap(map) : 0.0f;
  // A time of 0 means that there is no record, which is also how a missing table is shown.
  SetText(worldRecordSec, record > 0.0f ? RecordFormat::Optional(record) : "-");
  // With no personal time there is nothing to rank, so the percentile is not looked up and both
  // texts read "-".
  if (personal <= 0.0f) {
    SetText(personalRecordSec, "-");
    SetText(percentageText, "-");
    return;
  }
  const float percentile = table ? table->GetPercentageOfPersonalRecord(map, personal) : 0.0f;
  SetText(personalRecordSec, RecordFormat::TwoDigits(personal));
  SetText(percentageText, PercentSentence(WorldRecordData::ShownPercentage(percentile), personal));
}

void FinishUi::UpdateProcessButton() {
  // Sets the return button to exit again, so that only the completed-season case below changes it,
  // whatever an earlier call left.
  BindReturn(UserActionOnFinish::Exit);
  switch (SeasonManager::Instance().GameFinishState) {
    case GameFinishState::SeasonCompleted:
      SetShown(seasonCompletedButton, true);
      if (GetCoinButton* coin = getCoinButton.Get()) coin->GetGameObject()->SetActive(true);
      // The return button now confirms the season just as the season button does, so leaving this
      // way does not skip the completion.
      BindReturn(UserActionOnFinish::CompleteSeason);
      break;
    case GameFinishState::LevelCompleted:
      SetShown(nextMatchButton, true);
      if (GetCoinButton* coin = getCoinButton.Get()) coin->GetGameObject()->SetActive(true);
      break;
    case GameFinishState::Failed:
      // Stage 0 offers the retry with an interstitial, any other stage the one with a rewarded
      // advert. The coin button stays hidden after a loss.
      SetShown(SeasonManager::CurrentStage() != 0 ? tryAgainVideoButton : tryAgainWithoutVideoButton, true);
      break;
  }
}

}  // namespace GameUI
