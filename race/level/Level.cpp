/*
 * Runs a level's part in a race: its racers, live ranking, gold paths and props. `Start` hands the
 * racers and the finish point to the ranking and subscribes to the game's start and finish events.
 * The start event sets `isGamePlaying` and launches a coroutine that refreshes the ranks until the
 * flag is cleared by the finish event or by destruction. Separately, `FindDataErrors` inspects the
 * level's pieces for values that would break the race.
 */
#include "race/level/Level.h"

#include <fmt/format.h>

#include "race/devpanel/SettingsManager.h"
#include "race/flow/GameManager.h"
#include "race/obstacles/LadderPlatform.h"
#include "race/obstacles/Zipline.h"
#include "race/pieces/FlipPlatform.h"
#include "race/pieces/ForceArea.h"
#include "race/pieces/SlidePlatform.h"
#include "race/racer/Controller.h"

namespace {

void SetActiveIfPresent(const engine::ObjectRef<engine::GameObject>& object, bool active) {
  // An unset or vanished reference is passed over, so a level may lack any of these objects.
  if (engine::GameObject* target = object.Get()) target->SetActive(active);
}

}  // namespace

engine::Vector3 Level::GetStartPosition() const {
  // Without a marker the level's own position serves as the start.
  if (engine::GameObject* marker = startPosition.Get()) return marker->GetTransform()->Position();
  return GetTransform()->Position();
}

void Level::SetGoldType(LevelGoldType type) {
  // Each case sets both paths, so the result does not depend on the type shown before.
  switch (type) {
    case LevelGoldType::Bonus:
      SetActiveIfPresent(normalGoldPath, false);
      SetActiveIfPresent(bonusGoldPath, true);
      break;
    case LevelGoldType::Normal:
      SetActiveIfPresent(normalGoldPath, true);
      SetActiveIfPresent(bonusGoldPath, false);
      break;
    case LevelGoldType::None:
      SetActiveIfPresent(normalGoldPath, false);
      SetActiveIfPresent(bonusGoldPath, false);
      break;
  }
}

void Level::OnEnable() {
  SettingsManager* panel = SettingsManager::instance();
  // Props stay hidden when there is no settings panel.
  SetActiveIfPresent(props, panel && panel->useProps);
}

void Level::Start() {
  GameManager* manager = GameManager::Instance();
  const std::vector<Controller*> racers = manager ? manager->GetActivePlayers() : std::vector<Controller*>{};
  // The racers are taken once, here; without a manager the list is empty, and the ranking gets the
  // same list.
  players.assign(racers.begin(), racers.end());
  if (NavMeshManager* ranking = navMesh.Get()) {
    engine::Transform* finish = finishPosition.Get();
    // A level without a finish marker ranks towards its own position.
    ranking->InitNavNesh(racers, finish ? finish->Position() : GetTransform()->Position());
  }
  // The handlers capture `this`, so the subscriptions are held in members and released in
  // `OnDestroy`.
  gameStarted_ = GameManager::GameStartedEvent.SubscribeScoped([this](Level*) {
    // Set before the coroutine starts, since its loop ends as soon as it finds the flag false.
    isGamePlaying = true;
    // A repeated start event replaces the running loop; otherwise two would refresh the ranks side
    // by side.
    if (refresh_) StopCoroutine(refresh_);
    refresh_ = StartCoroutine(SlowUpdate());
  });
  // Only the flag changes here; the loop notices it when it next wakes, up to about 0.2 seconds
  // later.
  gameFinished_ = GameManager::GameFinishedEvent.SubscribeScoped([this](GameMode, int) { isGamePlaying = false; });
}

void Level::OnDestroy() {
  isGamePlaying = false;
  gameStarted_.Reset();
  gameFinished_.Reset();
}

void Level::UpdateRanks() {
  if (NavMeshManager* ranking = navMesh.Get()) ranking->UpdateRanks();
}

engine::Routine Level::SlowUpdate() {
  while (isGamePlaying) {
    GameManager* manager = GameManager::Instance();
    // A bonus race skips the ranking but keeps the loop alive, so the mode is looked at afresh on
    // each pass. Without a manager the ranks are still updated.
    if (!manager || !manager->isBonusMode) UpdateRanks();
    co_await engine::WaitForSeconds{0.2f};
  }
}

namespace {

/// "Pieces/Ladder1": the names from below `root` down to `object`.
std::string PathBelow(const engine::GameObject& root, engine::GameObject& object) {
  std::string path;
  // Climbs from the object and puts each parent's name in front: "Ladder1" becomes
  // "Pieces/Ladder1". The root's name is left out, so the root itself gives an empty path.
  for (engine::Transform* at = object.GetTransform(); at && at->GetGameObject() != &root; at = at->Parent())
    path = path.empty() ? at->GetGameObject()->Name() : at->GetGameObject()->Name() + "/" + path;
  return path;
}

}  // namespace

std::vector<std::string> Level::FindDataErrors() const {
  // Messages are grouped by kind of piece, in the order of the loops below; an empty list means
  // none of these checks found anything.
  std::vector<std::string> errors;
  engine::GameObject* root = GetGameObject();
  for (SlidePlatform* slide : root->GetComponentsInChildren<SlidePlatform>(true)) {
    engine::Transform* start = slide->DistanceStart();
    engine::Transform* finish = slide->DistanceFinish();
    // Coinciding markers matter only to a slide that uses distance power, and they can be compared
    // only when both exist.
    if (slide->useDistancePower && start && finish && start->Position() == finish->Position()) {
      errors.push_back(
          fmt::format("SlidePlatform '{}': its distance markers coincide", slide->GetGameObject()->Name()));
    }
  }
  for (ForceArea* area : root->GetComponentsInChildren<ForceArea>(true)) {
    // One message covers both factors, so an area with two zeros is listed once.
    if (area->speedMultiplier == 0.0f || area->jumpMultiplier == 0.0f) {
      errors.push_back(fmt::format("ForceArea '{}': a speed or jump factor of 0", area->GetGameObject()->Name()));
    }
  }
  for (FlipPlatform* flip : root->GetComponentsInChildren<FlipPlatform>(true)) {
    if (flip->speedMultiplier == 0.0f) {
      errors.push_back(fmt::format("FlipPlatform '{}': a speed factor of 0", flip->GetGameObject()->Name()));
    }
  }
  // A racer's speed is divided by these factors when it leaves the piece: 0 makes it NaN. Named as the level check
  // names them.
  auto zeroFactor = [&](engine::Component& piece, std::string_view field) {
    // The path tells apart pieces that share a name under different parents.
    errors.push_back(
        fmt::format("{} {}.{}: 0 must be above 0", PathBelow(*root, *piece.GetGameObject()), piece.TypeName(), field));
  };
  for (LadderPlatform* ladder : root->GetComponentsInChildren<LadderPlatform>(true)) {
    if (ladder->ladderMultiplier == 0.0f) zeroFactor(*ladder, "ladderMultiplier");
  }
  for (Zipline* zipline : root->GetComponentsInChildren<Zipline>(true)) {
    if (zipline->speedMultiplier == 0.0f) zeroFactor(*zipline, "speedMultiplier");
  }
  return errors;
}
