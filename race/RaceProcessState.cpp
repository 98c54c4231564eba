/*
 * Clears static state through the owning classes' own resets, then empties one racer event and one
 * banner value directly.
 */
#include "race/RaceProcessState.h"

#include "race/flow/GameManager.h"
#include "race/progress/Values.h"
#include "race/racer/Controller.h"
#include "race/tuning/FirebaseController.h"

void ResetRaceProcessState() {
  FirebaseController::ResetForTests();
  GameManager::ResetForTests();
  Controller::LapFinishedEvent.Clear();
  Values::BannerHeight = 0.0f;
}
