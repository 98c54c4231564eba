/*
 * Turns race results into stored season progress and announces it. A result enters through
 * OnGameFinished, which writes the new stage or season first and only then waits for the player's
 * choice on the finish screen; OnGameLoaded carries surplus stages into later seasons. Season and
 * stage live in the key-value store, not in this object, while GameFinishState holds the last
 * outcome and is read again when the delayed choice arrives. Initialize has to run before the race
 * flow's events can reach this class.
 */
#include "race/seasons/SeasonManager.h"

#include "engine/diagnostics/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IAnalyticsManager.h"
#include "race/flow/GameManager.h"
#include "race/progress/GameKeys.h"
#include "race/scheduling/BasicCoroutineHandler.h"
#include "race/tuning/FirebaseController.h"

using engine::PlayerPrefs;

SeasonManager& SeasonManager::Instance() {
  static SeasonManager instance;
  return instance;
}

int SeasonManager::CurrentSeason() {
  return PlayerPrefs::GetInt(GameKeys::currentSeason, GameKeys::currentSeasonDefault);
}

void SeasonManager::SetCurrentSeason(int season) { PlayerPrefs::SetInt(GameKeys::currentSeason, season); }

int SeasonManager::CurrentStage() { return PlayerPrefs::GetInt(GameKeys::currentStage, GameKeys::currentStageDefault); }

void SeasonManager::SetCurrentStage(int stage) { PlayerPrefs::SetInt(GameKeys::currentStage, stage); }

int SeasonManager::StageCountInCurrentSeason() const {
  const int season = CurrentSeason();
  if (GameManager* manager = GameManager::Instance()) return manager->GetWinCount(season);
  return season <= 1 ? 1 : season == 2 ? 2 : 3;
}

void SeasonManager::Initialize() {
  gameFinished_ =
      GameManager::GameFinishedEvent.SubscribeScoped([this](GameMode mode, int rank) { OnGameFinished(mode, rank); });
  gameLoaded_ = GameManager::LoadingFinishedEvent.SubscribeScoped([this] { OnGameLoaded(); });
}

// The stored season and stage stay as they are; only the listeners, the subscriptions and the last
// result are reset.
void SeasonManager::ResetForTests() {
  gameFinished_.Reset();
  gameLoaded_.Reset();
  OnSeasonCompleted.Clear();
  OnStageCompleted.Clear();
  OnSeasonFailed.Clear();
  OnGameFinishProcessed.Clear();
  GameFinishState = ::GameFinishState::Failed;
}

void SeasonManager::OnGameLoaded() {
  // A count of at least 1 keeps a threshold list that asks for no stages from looping for ever.
  for (int count = StageCountInCurrentSeason(); CurrentStage() >= count && count >= 1;
       count = StageCountInCurrentSeason()) {
    // With the default counts of 1, 2 and 3, stage 4 in season 1 becomes stage 3 in season 2 and
    // then stage 1 in season 3, where 1 is below 3 and the loop ends. Both values are written
    // before FinishSeason, which announces the season it reads back from the store.
    SetCurrentStage(CurrentStage() - count);
    SetCurrentSeason(CurrentSeason() + 1);
    FinishSeason();
  }
}

void SeasonManager::OnGameFinished(GameMode gameMode, int rank) {
  GameManager* manager = GameManager::Instance();
  // Returning here also skips OnGameFinishProcessed, and GameFinishState keeps the result of the
  // last normal race.
  if (manager && (manager->isBonusMode || manager->isRecordMode)) return;

  if (rank == 1) {
    // OnStageCompleted is raised inside this call, before the reset below, so the last stage of a
    // three-stage season is announced as 3 and not as 0. GameFinishState still holds the previous
    // result at that moment.
    CompleteStage();
    const int count = StageCountInCurrentSeason();
    GameFinishState = CurrentStage() < count ? ::GameFinishState::LevelCompleted : ::GameFinishState::SeasonCompleted;
    if (GameFinishState == ::GameFinishState::SeasonCompleted) {
      // Analytics gets the season just completed, so this call has to come before the increment.
      if (IAnalyticsManager* analytics = Bridge<IAnalyticsManager>::Get()) analytics->CompletedLevel(CurrentSeason());
      SetCurrentStage(0);
      SetCurrentSeason(CurrentSeason() + 1);
      if (manager) manager->AddCompletedMapIDsToPrefs(manager->currentMapIndex);
    }
    // The progress is already stored here; only the OnSeasonCompleted announcement depends on the
    // choice, and a choice other than CompleteSeason or Exit leaves it out.
    WaitForUserAction([this](UserActionOnFinish action) {
      if (GameFinishState == ::GameFinishState::SeasonCompleted &&
          (action == UserActionOnFinish::CompleteSeason || action == UserActionOnFinish::Exit)) {
        FinishSeason();
      }
    });
  } else {
    GameFinishState = ::GameFinishState::Failed;
    if (manager) {
      // One listener per lost race: a second loss without a choice does not fail the season twice.
      manager->setPlayerAction.RemoveListener(this);
      manager->setPlayerAction.AddListener(this, [this](UserActionOnFinish action) { OnPlayerFailed(action); });
    }
  }
  OnGameFinishProcessed.Raise(gameMode, rank);
}

void SeasonManager::CompleteStage() {
  SetCurrentStage(CurrentStage() + 1);
  OnStageCompleted.Raise(CurrentStage());
}

void SeasonManager::FinishSeason() { OnSeasonCompleted.Raise(CurrentSeason()); }

void SeasonManager::FailSeason() {
  // With the flag off a lost race costs no stages and raises no event.
  if (!FirebaseController::SeasonRewardedStatus) return;
  SetCurrentStage(0);
  OnSeasonFailed.Raise(CurrentSeason());
}

void SeasonManager::WaitForUserAction(std::function<void(UserActionOnFinish)> callback) {
  BasicCoroutineHandler* handler = BasicCoroutineHandler::Instance();
  if (!handler) {
    engine::Log::Error("no scheduler in the scene: the finish-screen choice is not awaited");
    return;
  }
  handler->WaitUntil(
      [] {
        GameManager* manager = GameManager::Instance();
        // A missing race flow also ends the polling; the completion below then returns without
        // calling back.
        return manager && manager->UserActionOnFinish() == UserActionOnFinish::Nothing;
      },
      [callback = std::move(callback)] {
        GameManager* manager = GameManager::Instance();
        if (!manager) return;
        if (callback) callback(manager->UserActionOnFinish());
        // Without this reset the next wait would find the old choice and end on its first poll. It
        // comes after the callback, which is given the choice as an argument.
        manager->SetUserActionOnFinish(UserActionOnFinish::Nothing);
      });
}

void SeasonManager::OnPlayerFailed(UserActionOnFinish userAction) {
  // Nothing means that no choice has been made yet, so the listener stays in place for the next
  // value.
  if (userAction == UserActionOnFinish::Nothing) return;
  if (userAction == UserActionOnFinish::Exit) FailSeason();
  if (GameManager* manager = GameManager::Instance()) manager->setPlayerAction.RemoveListener(this);
  // The stored choice goes back to Nothing in the next frame, as after a won race, so that a stale TryAgain or Exit
  // is never taken for the choice after a later win.
  WaitForUserAction(nullptr);
}
