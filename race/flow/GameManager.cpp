/*
 * Runs a race from search to result. `StartSearching` settles the mode, map and racer count;
 * `StartGame` then builds the level and starts the countdown coroutine, and lap events from
 * `Controller` feed the finish rules until `FinishSequence` raises `GameFinishedEvent`. `InitGame`
 * must come first, because the map choice and battle royale racer count read the tuning it parses.
 * The steps share `currentMapIndex`, `activePlayerCount`, `gameMode` and `finishedPlayers`, so
 * each must be set before the step that reads it. Screens, adverts and analytics are reached
 * through bridges that may be absent, and callbacks that can outlive a frame hold an `ObjectRef`
 * instead of `this`.
 */
#include "race/flow/GameManager.h"

#include "race/flow/GameRules.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/diagnostics/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonUtility.h"
#include "engine/platform/Application.h"
#include "engine/random/Random.h"
#include "engine/render/Light.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/ai/AILevels.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IAdManager.h"
#include "race/bridges/IFireBase.h"
#include "race/bridges/IMyBrickly.h"
#include "race/bridges/IUiManagerNew.h"
#include "race/bridges/IZentavo.h"
#include "race/camera/CameraFollower.h"
#include "race/coins/CoinManager.h"
#include "race/devpanel/SettingsManager.h"
#include "race/devtools/TimerOrvel.h"
#include "race/level/Level.h"
#include "race/level/NavMeshManager.h"
#include "race/level/RankingManager.h"
#include "race/levelcheck/LevelCheck.h"
#include "race/progress/GameKeys.h"
#include "race/progress/Values.h"
#include "race/racer/Controller.h"
#include "race/racer/RaceLayers.h"
#include "race/records/MapRecordManager.h"
#include "race/records/WorldRecordData.h"
#include "race/scheduling/BasicCoroutineHandler.h"
#include "race/seasons/SeasonManager.h"
#include "race/themes/ThemeManager.h"
#include "race/tuning/FirebaseController.h"

using engine::Log;
using engine::PlayerPrefs;

namespace {

void ShowPanel(UiPanelType panel) {
  if (IUiManagerNew* ui = Bridge<IUiManagerNew>::Get()) ui->ShowPanel(panel);
}

/// Shows an interstitial through the advert bridge; without one the game goes on at once.
void ShowInterstitial(std::function<void()> closeCallback) {
  if (IAdManager* ads = Bridge<IAdManager>::Get()) {
    ads->showInterstitial(std::move(closeCallback));
  } else if (closeCallback) {
    // The caller may pass an empty function, and calling an empty `std::function` throws, hence
    // the test above.
    closeCallback();
  }
}

}  // namespace

// The events are static, so their listeners outlive a single manager and would carry over from one
// test to the next.
void GameManager::ResetForTests() {
  StartSearchingEvent.Clear();
  GameStartedEvent.Clear();
  LevelCreatedEvent.Clear();
  GameFinishedEvent.Clear();
  LoadingFinishedEvent.Clear();
  GoldCountChanged.Clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Creation and start-up

void GameManager::Describe(engine::FieldVisitor& visitor) {
  // Base fields go first, then the data set up in the scene. Race state such as `currentLevel`,
  // `finishedPlayers` and the gold is not described here.
  Behaviour::Describe(visitor);
  visitor.Field("levels", levels);
  visitor.Field("marketingLevels", marketingLevels);
  visitor.Field("players", players);
  visitor.Field("countDownImage", countDownImage);
  visitor.Field("count3", count3);
  visitor.Field("count2", count2);
  visitor.Field("count1", count1);
  visitor.Field("countGO", countGO);
  visitor.Field("MapRecordDebugBuild", MapRecordDebugBuild);
  visitor.Field("finishFx", finishFx);
  visitor.Field("mapID", mapID);
  visitor.Field("dev_mode", dev_mode);
  visitor.Field("worldRecord", worldRecord);
}

void GameManager::Awake() {
  // `instance_` is static, so a manager that is still alive keeps its place. The newcomer removes
  // its whole object and returns before touching the frame rate or the gold.
  if (instance_ && instance_.Get() != this) {
    engine::Object::Destroy(GetGameObject());
    return;
  }
  // Set before the gold is loaded, so that a `GoldCountChanged` listener can already reach
  // `Instance()`.
  instance_ = this;
  RaceLayers::NameLayers();
  engine::Application::SetTargetFrameRate(60);
  // `_goldCount` starts at 0, so a stored count of 0 raises no event here, while another value is
  // written back and announced.
  SetGoldCount(PlayerPrefs::GetInt(GameKeys::playerGoldCount, GameKeys::playerGoldCountDefault));
}

void GameManager::Start() {
  // A duplicate must not subscribe to the lap event, or a single completed lap would run the
  // finish rules twice.
  if (instance_.Get() != this) return;
  currentLevelIndex = 0;
  UpdateDeveloperLabel(GameRules::DeveloperMapLabel(currentLevelIndex, LevelCount()));
  SetInitialRanks();
  // The lambda captures `this`, so the subscription is held in a member and ends together with the
  // manager.
  lapFinished_ = Controller::LapFinishedEvent.SubscribeScoped([this](Controller* player) { OnPlayerFinished(player); });
  SeasonManager::Instance().Initialize();
}

void GameManager::Update() {
  // The same guard as in `Start`: a duplicate would advance the shared record timer a second time
  // in the frame.
  if (instance_.Get() == this) MapRecordManager::Instance().MyUpdate();
}

// Numbers follow the slot in `players`: slot 0 gets ID 0 and rank 1, slot 3 gets ID 3 and rank 4.
// An empty slot is skipped without shifting the numbers after it.
void GameManager::SetInitialRanks() {
  for (size_t i = 0; i < players.size(); ++i) {
    if (Controller* racer = players[i].Get()) {
      racer->playerID = static_cast<int>(i);
      racer->playerRank = static_cast<int>(i) + 1;
    }
  }
}

void GameManager::LoadingFinished() {
  // Runs before the event, so that listeners find the mode, map order and thresholds already
  // parsed.
  InitGame();
  LoadingFinishedEvent.Raise();
}

void GameManager::InitGame() {
  gameMode = FirebaseController::ClassicModeOn ? GameMode::fixedLap : GameMode::battleRoyale;
  // The record debug switch overrides the tuned mode, so it has to come before `defaultGameMode`
  // is saved.
  if (MapRecordDebugBuild) {
    gameMode = GameMode::fixedLap;
    FirebaseController::ShowRecordOnFinishUi = true;
  }
  // Bonus and record runs overwrite `gameMode` with `fixedLap`; `StartSearching` restores a normal
  // race from this copy.
  defaultGameMode = gameMode;
  if (engine::Light* sun = engine::Light::Sun()) {
    sun->SetShadows(FirebaseController::ShadowOnStatus ? engine::LightShadows::Soft : engine::LightShadows::None);
  }
  lapCount = 3;
  Log::Info("lap count: {} --- {}", lapCount, GameModeName(gameMode));
  if (CameraFollower* camera = CameraFollower::FindOnMainCamera())
    camera->zDistance = FirebaseController::CameraDistance;

  // Empty tuning strings are replaced by the defaults before the parsing below.
  if (FirebaseController::levelWinPoints.empty())
    FirebaseController::levelWinPoints = FirebaseController::Defaults().levelWinPoints;
  if (FirebaseController::MapIDList.empty()) FirebaseController::MapIDList = FirebaseController::Defaults().MapIDList;

  Log::Info("****************** {}", FirebaseController::levelInfoJson);
  // Cleared first, so that an empty or malformed text leaves no counts from an earlier call.
  // `FromJson` throws before the assignment, and `GetPlayerCountOnBattleRoyale` then falls back to
  // the tuning default.
  lpi.reset();
  if (!FirebaseController::levelInfoJson.empty()) {
    try {
      lpi = engine::JsonUtility::FromJson<LevelPlayerInfo>(FirebaseController::levelInfoJson);
    } catch (const engine::JsonError&) {
      Log::Warning("json failed: {}", FirebaseController::levelInfoJson);
    }
  }

  levelWinPoints = GameRules::ParseIntegerList(FirebaseController::levelWinPoints, "level win points");
  mapList = GameRules::ParseMapOrder(FirebaseController::MapIDList, LevelCount());
  // Start-up goes on with an empty order; `ChooseMapID` and `GetCurrentMapID` fall back to map 1.
  if (mapList.empty()) Log::Error("the map order has no playable map ({} level templates)", LevelCount());

  // A one-time conversion that counts one map per finished season. In season 5 the first four maps
  // of the order are marked completed, or three if the order holds just three. It needs `mapList`,
  // so it follows the parsing, and the flag is set even when there was nothing to add.
  if (!Values::OldUserCompletedMapIDsOperationFinished()) {
    const int seasonsPlayed = SeasonManager::CurrentSeason() - 1;
    for (int i = 0; i < seasonsPlayed && i < static_cast<int>(mapList.size()); ++i) {
      AddCompletedMapIDsToPrefs(mapList[static_cast<size_t>(i)].ToIndex());
    }
    Values::SetOldUserCompletedMapIDsOperationFinished(true);
  }

  AILevels& ai = AILevels::Instance();
  // The tuned start level is applied once, and not before tuning values have arrived. Until then
  // the flag stays down, so a later `InitGame` can still apply it.
  if (!ai.AIStartValueTaken() && FirebaseController::ValueTaken) {
    ai.SetCurrentAILevel(FirebaseController::AIStartValue);
    ai.SetAIStartValueTaken(true);
  }
  ai.SetIncreaseAmount(FirebaseController::AIIncreaseValue);
  ai.SetDecreaseAmount(FirebaseController::AIDecreaseValue);
  // Comes after the start value, so the session decrease is taken from the level now in force.
  // With a level of 20 and a decrease of 3 the session begins at 17; with no game played yet
  // nothing is taken off.
  if (Values::GameCount() >= 1) ai.SetCurrentAILevel(ai.CurrentAILevel() - FirebaseController::AISessionDecreaseValue);
  Log::Info("AILevels.Instance().CurrentAILevel: {}", ai.CurrentAILevel());
  if (ThemeManager* themes = ThemeManager::instance()) themes->ChangeBackgroundType(FirebaseController::BackgroundType);

  IUiManagerNew* ui = Bridge<IUiManagerNew>::Get();
  if (IMainMenuUi* menu = ui ? ui->mainMenuUi() : nullptr) menu->CheckForBonusLevel();
}

// ---------------------------------------------------------------------------------------------------------------
// Search and map choice

bool GameManager::ShouldGoBonusMode() const {
  // The stored bonus number is the season minus one, written by `StartSearching` once the bonus
  // level has loaded. `restartBonusLevel` is passed along so that a replay can be asked for in the
  // same season.
  return GameRules::IsBonusDue(SeasonManager::CurrentSeason(), SeasonManager::CurrentStage(),
                               FirebaseController::BonusModeFrequency,
                               PlayerPrefs::GetInt(GameKeys::lastPlayedBonusLevelID, 0), restartBonusLevel);
}

void GameManager::StartSearching() {
  // A search ends record mode, which `StartGameToWorldRecord` leaves switched on.
  isRecordMode = false;
  SetInitialRanks();
  Log::Info("current season: {}", SeasonManager::CurrentSeason());

  if (ShouldGoBonusMode()) {
    Log::Info("go to bonus mode");
    // Must be set before `ChooseMapID`, which takes its bonus branch on this flag.
    isBonusMode = true;
    ChooseMapID();
    activePlayerCount = 1;
    ShowPanel(UiPanelType::Empty);
    // The loading screen may call back after this manager is gone, so the callback resolves a
    // reference instead of using `this`.
    engine::ObjectRef<GameManager> self = this;
    auto loaded = [self] {
      GameManager* manager = self.Get();
      if (!manager) return;
      manager->gameMode = GameMode::fixedLap;
      // A tuned lap count of zero or less is replaced by 2.
      manager->lapCount = FirebaseController::LapCountOnBonus > 0 ? FirebaseController::LapCountOnBonus : 2;
      // Marks this season's bonus level as played: in season 4 it stores 3, the value
      // `ShouldGoBonusMode` reads at the next search.
      PlayerPrefs::SetInt(GameKeys::lastPlayedBonusLevelID, SeasonManager::CurrentSeason() - 1);
      IUiManagerNew* screens = Bridge<IUiManagerNew>::Get();
      if (IBonusLoadingUi* loading = screens ? screens->bonusLoadingUi() : nullptr) loading->SetActive(false);
      ShowPanel(UiPanelType::GamePlay);
      manager->StartGame();
    };
    IUiManagerNew* ui = Bridge<IUiManagerNew>::Get();
    if (IBonusLoadingUi* loading = ui ? ui->bonusLoadingUi() : nullptr) {
      // With a loading screen the race waits for its callback; without one the same steps run at
      // once, before `StartSearching` returns.
      loading->StartLoading(loaded);
    } else {
      loaded();
    }
    return;
  }

  // Listeners carry a normal race from search to `StartGame`. With none, the map, mode and racer
  // count are left as they were.
  if (StartSearchingEvent.HandlerCount() == 0) return;
  Log::Info("go to normal mode");
  isBonusMode = false;
  gameMode = defaultGameMode;
  // Comes before the racer count, because a battle royale looks its count up by the chosen map.
  ChooseMapID();
  int racers = 0;
  SettingsManager* panel = SettingsManager::instance();
  if (panel && panel->isOnePlayer) {
    racers = 1;
  } else if (gameMode == GameMode::fixedLap) {
    racers = 4;
  } else {
    racers = GetPlayerCountOnBattleRoyale(currentMapIndex.ToId());
  }
  // Puts back the three laps that a bonus race may have changed.
  lapCount = 3;
  activePlayerCount = racers;
  // Raised last, so that listeners read the final mode, map and racer count.
  StartSearchingEvent.Raise();
}

// The first matching source wins: the panel's custom map, its marketing map, the bonus level, a
// random map, and finally the map order.
void GameManager::ChooseMapID() {
  SettingsManager* panel = SettingsManager::instance();
  if (panel && panel->useCustomMap) {
    currentMapIndex = MapIndex(currentLevelIndex);
    return;
  }
  if (panel && panel->useMarketingMaps) {
    // Marketing levels sit at the end of `levels`. With 30 templates, 5 of them marketing,
    // marketing map 2 becomes index 2 + 30 - 5 = 27.
    currentLevelIndex = panel->marketingMapID + LevelCount() - panel->marketingLevelCount;
    currentMapIndex = MapIndex(currentLevelIndex);
    return;
  }
  if (isBonusMode) {
    // This key is written by the random and ordered choices below, so a bonus level reuses the map
    // last chosen for a normal race, or index 0 if there was none.
    const int last = PlayerPrefs::GetInt(GameKeys::lastBonusLevelID, 0);
    Log::Info("LastBonusLevelID: {}", last);
    currentMapIndex = MapIndex(last);
    return;
  }
  if (FirebaseController::RandomMap) {
    // The first game is fixed to index 0; later games draw from the full range of templates.
    currentMapIndex = Values::GameCount() == 0 ? MapIndex(0) : MapIndex(engine::Random::Range(0, LevelCount()));
    PlayerPrefs::SetInt(GameKeys::lastBonusLevelID, currentMapIndex.value);
    return;
  }

  MapId chosen(1);
  // The first uncompleted map of the order is raced. Once they are all completed, an order of
  // three maps draws position 1 or 2.
  if (const std::optional<MapId> open = GameRules::FirstOpenMap(mapList, Values::GetCompletedMapIDs())) {
    chosen = *open;
  } else if (mapList.size() >= 2) {
    // Every map is done: any but the first of the order.
    chosen = mapList[static_cast<size_t>(engine::Random::Range(1, static_cast<int>(mapList.size())))];
  } else if (mapList.size() == 1) {
    // A one-map order needs its own branch, because the draw above starts at position 1 and would
    // have nothing to pick.
    Log::Warning("every map of a one-map order is completed; racing it again");
    chosen = mapList.front();
  } else {
    Log::Error("no map to choose: the map order is empty; using map 1");
  }
  // The order holds 1-based map ids while templates are indexed from 0, so map 1 becomes index 0.
  currentMapIndex = chosen.ToIndex();
  PlayerPrefs::SetInt(GameKeys::lastBonusLevelID, currentMapIndex.value);
}

int GameManager::GetPlayerCountOnBattleRoyale(MapId mapID) const {
  // The first entry for the map wins. Without parsed data, or without an entry for this map, the
  // tuning default applies.
  if (lpi) {
    for (const LevelInfo& info : lpi->levelInfos) {
      if (info.Id() == mapID) return info.playerCount;
    }
  }
  return FirebaseController::BattleRoyalePlayerCount;
}

int GameManager::GetWinCount(int level) const { return GameRules::WinCount(levelWinPoints, level); }

void GameManager::AddCompletedMapIDsToPrefs(MapIndex id) {
  // Written even for a map completed before, so the last completed map stays current while the
  // list below gains no duplicate.
  PlayerPrefs::SetInt(GameKeys::lastCompletedMapID, id.value);
  const std::vector<MapIndex> completed = Values::GetCompletedMapIDs();
  if (std::find(completed.begin(), completed.end(), id) != completed.end()) return;
  // The list is one string joined by underscores: adding index 5 to `0_3` gives `0_3_5`.
  Values::SetCompletedMapIDs(Values::CompletedMapIDs() + "_" + std::to_string(id.value));
}

MapIndex GameManager::GetCurrentMapID() const {
  // Looks at the map order alone: panel settings, bonus mode and random choice play no part, and
  // nothing is stored.
  return GameRules::FirstOpenMap(mapList, Values::GetCompletedMapIDs()).value_or(MapId(1)).ToIndex();
}

// ---------------------------------------------------------------------------------------------------------------
// Race start

void GameManager::StartGame(int /*mapId*/, bool /*useCustomMap*/) {
  if (ThemeManager* themes = ThemeManager::instance()) {
    SettingsManager* panel = SettingsManager::instance();
    // A theme picked in the developer panel is kept. The background type below is applied in
    // either case.
    if (!(panel && panel->useCustomTheme)) {
      if (FirebaseController::NewTheme) {
        themes->ChangeNewTheme();
      } else {
        themes->ChangeTheme();
      }
    }
    themes->ChangeBackgroundType(FirebaseController::BackgroundType);
  }
  // Emptied before the level is built, so that the last race's places do not count in the new one.
  finishedPlayers.clear();
  CreateLevel();
  // Each failure in `CreateLevel` returns with `currentLevel` empty, so no countdown runs without
  // a level.
  if (!currentLevel) return;
  // An older countdown still waiting would otherwise raise `GameStartedEvent` a second time and
  // restart the timers.
  if (countdown_) StopCoroutine(countdown_);
  countdown_ = StartCoroutine(CountdownToStart());
}

void GameManager::CreateLevel() {
  // The count is cut first to the racers in the scene, then to the ranking rows. Asking for 6 with
  // 5 racers and 4 rows gives a race of 4, and the finish rules later use that lowered number.
  if (activePlayerCount > static_cast<int>(players.size())) {
    Log::Error("{} racers asked for but the scene has {}; racing with {}", activePlayerCount, players.size(),
               players.size());
    activePlayerCount = static_cast<int>(players.size());
  }
  RankingManager* ranking = RankingManager::Instance();
  if (ranking && activePlayerCount > static_cast<int>(ranking->rankItems.size())) {
    Log::Error("{} racers asked for but the ranking has {} rows; racing with {}", activePlayerCount,
               ranking->rankItems.size(), ranking->rankItems.size());
    activePlayerCount = static_cast<int>(ranking->rankItems.size());
  }
  for (size_t i = 0; i < players.size(); ++i) {
    Controller* racer = players[i].Get();
    if (!racer) continue;
    // The first `activePlayerCount` slots race. The player's own racer stands first, so a race of
    // one is the player alone.
    if (static_cast<int>(i) < activePlayerCount) {
      racer->SetActivePlayer();
    } else {
      racer->DeActivePlayer();
    }
  }

  // The old level goes before the new one is tried, so a failed build leaves no level behind
  // instead of the previous one.
  if (Level* previous = currentLevel.Get()) engine::Object::Destroy(previous->GetGameObject());
  currentLevel.Reset();
  if (levels.empty()) {
    Log::Error("no level templates: the race cannot start");
    return;
  }
  // `%` keeps the sign of its left side in C++, so the remainder is shifted and reduced again.
  // With 10 levels, 12 becomes 2 and -1 becomes 9. The empty check above rules out division by
  // zero.
  const int index = ((currentMapIndex.value % LevelCount()) + LevelCount()) % LevelCount();
  std::shared_ptr<engine::Template> levelTemplate;
  try {
    levelTemplate = levels[static_cast<size_t>(index)].Get();
  } catch (const std::exception& error) {
    Log::Error("level template {} could not be loaded: {}", index, error.what());
    return;
  }
  // The template is checked before it is instantiated, so a refused one creates no objects. A null
  // template skips the check and ends in the missing `Level` error below.
  if (levelTemplate && !PassesLevelCheck(levelTemplate, index)) return;
  engine::GameObject* root = nullptr;
  try {
    // If this throws, `root` stays null and the missing `Level` branch below does the return.
    if (levelTemplate) root = engine::Instantiate(*levelTemplate);
  } catch (const std::exception& error) {
    Log::Error("level template {} could not be built: {}", index, error.what());
  }
  Level* level = root ? root->GetComponent<Level>() : nullptr;
  if (!level) {
    Log::Error("level template {} has no Level on its root", index);
    if (root) engine::Object::Destroy(root);
    return;
  }
  // A second check, on the built level's own data. The new root has to be destroyed here because
  // `currentLevel` does not refer to it yet.
  if (const std::vector<std::string> errors = level->FindDataErrors(); !errors.empty()) {
    for (const std::string& error : errors) Log::Error("level template {} refused: {}", index, error);
    engine::Object::Destroy(root);
    return;
  }
  // Set before the event, so that a listener can also reach the level through the manager.
  currentLevel = level;
  LevelCreatedEvent.Raise(level);

  const engine::Vector3 start = level->GetStartPosition();
  const int aiLevel = AILevels::Instance().CurrentAILevel();
  for (const auto& entry : players) {
    Controller* racer = entry.Get();
    if (!racer) continue;
    racer->MoveTo(start);
    racer->SetStartDirection(level->startDirection);
    // Spreads the computer racers around the current level: at 50 the draw runs from 50 - 10 = 40
    // to 54. The division is whole, so at 4 nothing is taken off and it runs from 4 to 8.
    if (racer->isAIPlayer) racer->SetAIHardness(engine::Random::RangeInclusive(aiLevel - aiLevel / 5, aiLevel + 4));
  }
  if (CameraFollower* camera = CameraFollower::FindOnMainCamera()) camera->SetCamera();
  // Bonus mode is tested first, so a bonus level gets its gold even when gold in normal races is
  // switched off.
  level->SetGoldType(isBonusMode                      ? LevelGoldType::Bonus
                     : FirebaseController::InGameGold ? LevelGoldType::Normal
                                                      : LevelGoldType::None);
  if (ranking) {
    // The ranking is rebuilt last, when the racers have been activated and moved to the start.
    ranking->ResetRanking();
    ranking->SetRanking();
  }
}

void GameManager::ShowCountdown(const std::shared_ptr<engine::Sprite>& sprite) {
  // Without an image the waits of the countdown still run, just unseen.
  if (engine::Image* image = countDownImage.Get()) {
    image->GetGameObject()->SetActive(true);
    image->SetSprite(sprite);
  }
}

void GameManager::EndCountdown() {
  if (engine::Image* image = countDownImage.Get()) image->GetGameObject()->SetActive(false);
  // Lowered before `GameStartedEvent`, so that listeners do not see the previous race's result as
  // decided.
  levelComplated = false;
  GameStartedEvent.Raise(currentLevel.Get());
  if (TimerOrvel* timer = TimerOrvel::instance()) timer->StartTimer();
  // Timing starts here, at the end of the countdown, so loading and the digits are not part of the
  // recorded time.
  MapRecordManager::Instance().StartTimer();
}

engine::Routine GameManager::CountdownToStart() {
  // Lets the frame that built the level finish before coins are made and the camera moves. From
  // the first digit to the start takes 1 + 1 + 1 + 0.5 = 3.5 seconds.
  co_await engine::WaitForEndOfFrame{};
  if (CoinManager* coins = CoinManager::instance()) coins->CreateLevelCoins();
  if (CameraFollower* camera = CameraFollower::FindOnMainCamera()) camera->AnimateCamera();
  ShowCountdown(count3);
  co_await engine::WaitForSeconds{1.0f};
  ShowCountdown(count2);
  co_await engine::WaitForSeconds{1.0f};
  ShowCountdown(count1);
  co_await engine::WaitForSeconds{1.0f};
  ShowCountdown(countGO);
  co_await engine::WaitForSeconds{0.5f};
  EndCountdown();
}

engine::Routine GameManager::CountdownToStartDevelopment() {
  co_await engine::WaitForEndOfFrame{};
  if (CameraFollower* camera = CameraFollower::FindOnMainCamera()) camera->AnimateCamera();
  ShowCountdown(count3);
  co_await engine::WaitForSeconds{0.5f};
  // Ends like the full countdown, so the same event is raised and the same timers start, half a
  // second after the first digit.
  EndCountdown();
}

// ---------------------------------------------------------------------------------------------------------------
// Finish rules

void GameManager::OnPlayerFinished(Controller* player) {
  if (!player) return;
  // `activePlayerCount` is the number `CreateLevel` settled on, so a battle royale cut down to one
  // racer also takes this branch.
  if (gameMode == GameMode::fixedLap || activePlayerCount <= 1) {
    FixedLapFinish(*player);
  } else if (gameMode == GameMode::battleRoyale) {
    BattleRoyaleFinish(*player);
  }
}

void GameManager::BattleRoyaleFinish(Controller& c) {
  const int lap = c.currentLapCount;
  // Collects the racers still running that have completed fewer laps than the crossing racer. With
  // four racers, the first over the line on lap 1 has three behind, the second two, the third one.
  std::vector<Controller*> behind;
  for (const auto& entry : players) {
    Controller* racer = entry.Get();
    if (racer && racer != &c && racer->isGamePlaying && racer->currentLapCount < lap) behind.push_back(racer);
  }

  // With four racers the player wins on completing lap 3. Rivals still behind go out first and the
  // player is listed last, because `GetFinishingPlace` reads places from that order: positions 0
  // to 3 give places 4, 3, 2 and 1.
  if (!c.isAIPlayer && lap == activePlayerCount - 1) {
    for (Controller* racer : behind) {
      racer->Die();
      UpdateFinishedPlayers(*racer);
    }
    UpdateFinishedPlayers(c);
    FinishGame(&c, true, 1);
    EndRecordTimer(true);
    return;
  }
  // With two or more still behind, the last place of this lap is open and nobody goes out yet.
  if (behind.size() > 1) return;

  // One racer behind is the last of the lap and goes out. With nobody behind, the crossing racer
  // itself is the last.
  Controller& eliminated = behind.empty() ? c : *behind.front();
  eliminated.Die();
  UpdateFinishedPlayers(eliminated);
  // Counted after `Die()`, so the eliminated racer is no longer included. The first of four to go
  // leaves 3 racing and is ranked 3 + 1 = 4.
  const int live = GetLivePlayerCount();
  if (RankingManager* ranking = RankingManager::Instance()) ranking->EliminatePlayer();
  // The flag is up once the player is out, and the computers race on, so the finish board is
  // refreshed at each further elimination.
  if (levelComplated) RefreshFinishLeaderboard(true);
  const int rank = live + 1;

  // The last one left wins; that is the crossing racer unless it was the one eliminated.
  Controller* winner = &c;
  // The search keeps the last running racer it meets. That is a true winner just when one is left,
  // which is why both uses below also test `live == 1`.
  if (&eliminated == &c) {
    winner = nullptr;
    for (const auto& entry : players) {
      if (Controller* racer = entry.Get(); racer && racer->isGamePlaying) winner = racer;
    }
  }

  if (!eliminated.isAIPlayer) {
    Log::Info("{} {}", GameModeName(gameMode), rank);
    // The player went out second to last, so the remaining computer has won. It is listed now,
    // because no further lap is needed to settle its place.
    if (live == 1 && winner) {
      UpdateFinishedPlayers(*winner);
      winner->FinishGame(true);
    }
    FinishGame(&eliminated, false, rank);
    levelComplated = true;
    EndRecordTimer(false);
    return;
  }

  eliminated.playerRank = rank;
  if (RankingManager* ranking = RankingManager::Instance()) ranking->PlayerFinished(eliminated, rank);
  // More than one racer is left, so the race goes on to the next lap.
  if (live != 1 || !winner) return;
  if (!winner->isAIPlayer) {
    Log::Info("{} 1", GameModeName(gameMode));
    UpdateFinishedPlayers(*winner);
    FinishGame(winner, true, 1);
    EndRecordTimer(true);
  } else {
    // A computer is the last one left, so the player went out earlier and already has a result.
    // Just the winner's own ending and the board remain.
    winner->FinishGame(true);
    UpdateFinishedPlayers(*winner);
    RefreshFinishLeaderboard(true);
  }
}

void GameManager::FixedLapFinish(Controller& c) {
  // Exactly the race's laps: a lap counted past them (a teleport finish while braking) finishes nobody again.
  if (c.currentLapCount != lapCount) return;
  finishedPlayers.emplace_back(&c);
  // Follows the append, because the published places come from the racer's position in
  // `finishedPlayers`.
  PlaceDecided();
  RefreshFinishLeaderboard(false);
  // In this debug mode a computer's finish also ends the record timer, not just the player's.
  if (MapRecordDebugBuild) EndRecordTimer(true);

  if (c.isAIPlayer) {
    // The first computer home wins if nobody finished before it. In this mode the flag goes up
    // with the first finisher, computer or player, so later computers get false.
    c.FinishGame(!levelComplated);
    levelComplated = true;
    return;
  }
  // The player is already in the list but is not a computer, so it does not count itself. Two
  // computers home give rank 3 and a loss; none gives rank 1 and a win.
  int computersHome = 0;
  for (const auto& entry : finishedPlayers) {
    if (Controller* racer = entry.Get(); racer && racer->isAIPlayer) ++computersHome;
  }
  levelComplated = true;
  Log::Info("{} {}", GameModeName(gameMode), computersHome + 1);
  FinishGame(&c, computersHome == 0, computersHome + 1);
  if (TimerOrvel* timer = TimerOrvel::instance()) timer->EndTimer();
  EndRecordTimer(true);
}

void GameManager::UpdateFinishedPlayers(Controller& finishedPlayer) {
  for (const auto& entry : finishedPlayers) {
    if (entry.Get() == &finishedPlayer) return;
  }
  // Places are published for a new entry alone; a racer already listed returned above, so its
  // position cannot change.
  finishedPlayers.emplace_back(&finishedPlayer);
  PlaceDecided();
}

// The place comes from the list position and the mode. Position 0 is place 1 in a fixed-lap race
// but place 4 in a battle royale of four, whose position 3 is place 1. The lower bound keeps the
// result from falling below 1.
int GameManager::GetFinishingPlace(const Controller& racer) const {
  for (size_t i = 0; i < finishedPlayers.size(); ++i) {
    if (finishedPlayers[i].Get() != &racer) continue;
    const int position = static_cast<int>(i);
    // A battle royale lists its racers in the order they left the race, the winner last: each one knocked out took
    // the last place still open, and the list ends with all of them.
    if (gameMode == GameMode::battleRoyale && activePlayerCount > 1) return std::max(activePlayerCount - position, 1);
    return position + 1;
  }
  return 0;
}

void GameManager::PlaceDecided() {
  Level* level = currentLevel.Get();
  if (NavMeshManager* ranking = level ? level->navMesh.Get() : nullptr) ranking->PublishRanks();
}

// Returns while the sequence is still waiting, so the callers' next steps, such as ending the
// record timer, do not wait for the landing.
void GameManager::FinishGame(Controller* player, bool winState, int rank) {
  if (!player) return;
  StartCoroutine(FinishSequence(player, winState, rank));
}

// The racer is held by reference because it can be destroyed during a wait, so it is tested again
// after the landing.
engine::Routine GameManager::FinishSequence(engine::ObjectRef<Controller> player, bool winState, int rank) {
  if (!player) co_return;
  // Stops the player's control before the wait, so that the decided race cannot be played on while
  // the racer is in the air.
  player->canInteraction = false;
  // A named wait: a temporary awaiter holding a non-trivial capture is destroyed twice by this compiler.
  engine::WaitUntil onGround{[player] { return !player || player->playerState == PlayerState::OnGround; }};
  // The condition also holds when the racer is gone, or the wait would not end. The sequence then
  // stops without raising `GameFinishedEvent`.
  co_await onGround;
  if (!player) co_return;

  IFireBase* analytics = Bridge<IFireBase>::Get();
  IMyBrickly* events = Bridge<IMyBrickly>::Get();
  if (winState) {
    if (analytics) analytics->WinLevel(currentLevelIndex, gameMode);
    player->FinishRace(true);
    if (engine::ParticleSystem* effect = finishFx.Get()) {
      // An effect without a parent is moved itself. Either way it plays half a unit above the
      // winner's position.
      engine::Transform* holder = effect->GetTransform()->Parent();
      if (!holder) holder = effect->GetTransform();
      holder->SetPosition(player->GetTransform()->Position() + engine::Vector3(0.0f, 0.5f, 0.0f));
      effect->Play();
    }
    if (CameraFollower* camera = CameraFollower::FindOnMainCamera()) camera->WinCam(player.Get());
    co_await engine::WaitForSeconds{2.5f};
    GameFinishedEvent.Raise(gameMode, rank);
    // The bridge is looked up again, because the pointer fetched before the 2.5 second wait may no
    // longer be valid.
    if (IMyBrickly* later = Bridge<IMyBrickly>::Get()) later->LogEvent(IMyBrickly::Event::Win, "");
  } else {
    if (analytics) analytics->LoseLevel(currentLevelIndex, gameMode);
    if (events) events->LogEvent(IMyBrickly::Event::Lose, "");
    // A loss is announced without delay, before the racer's own ending. Listeners may destroy the
    // racer, so it is resolved again on the next line.
    GameFinishedEvent.Raise(gameMode, rank);
    if (Controller* racer = player.Get()) racer->FinishRace(false);
  }
}

void GameManager::EndRecordTimer(bool isWin) { MapRecordManager::Instance().EndTimer(currentMapIndex.value, isWin); }

void GameManager::RefreshFinishLeaderboard(bool battleRoyale) {
  IUiManagerNew* ui = Bridge<IUiManagerNew>::Get();
  IFinishUi* finish = ui ? ui->finishUi() : nullptr;
  ILeaderboardPanel* leaderboard = finish ? finish->leaderBoardPanel() : nullptr;
  // The bridge, the finish screen or the leaderboard may be absent; the race result does not
  // depend on this refresh.
  if (!leaderboard) return;
  if (battleRoyale) {
    leaderboard->BattleRoyaleFinished();
  } else {
    leaderboard->FixedRaceFinish();
  }
}

// ---------------------------------------------------------------------------------------------------------------
// World-record runs and finish-screen choices

void GameManager::StartGameToWorldRecord(MapIndex mapIndex) {
  Log::Info("start map: {} to break record", mapIndex.value);
  // The run bypasses `StartSearching`, so the racer count, flags and map that a search would set
  // are filled in here.
  activePlayerCount = 1;
  isBonusMode = false;
  isRecordMode = true;
  currentMapIndex = mapIndex;
  ShowPanel(UiPanelType::Empty);
  engine::ObjectRef<GameManager> self = this;
  auto start = [self] {
    GameManager* manager = self.Get();
    if (!manager) return;
    // Mode and laps are set when the frame has ended, just before the race is built.
    manager->gameMode = GameMode::fixedLap;
    manager->lapCount = 3;
    ShowPanel(UiPanelType::GamePlay);
    manager->StartGame(0, true);
  };
  if (BasicCoroutineHandler* handler = BasicCoroutineHandler::Instance()) {
    handler->WaitForEndOfFrame(start);
  } else {
    // The callback is passed as a parameter because a coroutine copies its parameters into its own
    // frame. A capture would live in this temporary lambda, which is gone before the wait ends.
    StartCoroutine([](auto callback) -> engine::Routine {
      co_await engine::WaitForEndOfFrame{};
      callback();
    }(start));
  }
}

void GameManager::SetUserActionOnFinish(::UserActionOnFinish action) {
  setPlayerAction.Invoke(action);
  userActionOnFinish_ = action;
  engine::ObjectRef<GameManager> self = this;
  switch (action) {
    case ::UserActionOnFinish::TryAgain:
      StartSearching();
      break;
    case ::UserActionOnFinish::Exit:
      ShowInterstitial([] { ShowPanel(UiPanelType::MainMenu); });
      break;
    case ::UserActionOnFinish::NextLevel:
      // The advert closes later, possibly after the manager is gone, so the search starts through
      // the reference.
      ShowInterstitial([self] {
        if (GameManager* manager = self.Get()) manager->StartSearching();
      });
      break;
    case ::UserActionOnFinish::CompleteSeason: {
      const int season = SeasonManager::CurrentSeason();
      const bool bonusNext = GameRules::IsBonusSeason(season, FirebaseController::BonusModeFrequency);
      Log::Info("complete season: {} --- {}", season, bonusNext ? "True" : "False");
      // The popup is held back when the completed season has a bonus level; `ExitOnBonus` then
      // decides it after that level.
      showMapPopup = !bonusNext && GameRules::ShowsMapPopup(season, mapList.size(), FirebaseController::RandomMap);
      ShowInterstitial([self] {
        GameManager* manager = self.Get();
        if (!manager) return;
        IAdManager* ads = Bridge<IAdManager>::Get();
        if (SeasonManager::CurrentSeason() >= 3 && ads && ads->_interstitialAvailable() &&
            PlayerPrefs::GetInt(GameKeys::rateUsShown, 0) == 0) {
          // Written before the window is opened, so that the question is asked once.
          PlayerPrefs::SetInt(GameKeys::rateUsShown, 1);
          if (IZentavo* sdk = Bridge<IZentavo>::Get()) sdk->ShowRateUsWindow();
        }
        manager->StartSearching();
        ShowPanel(UiPanelType::MainMenu);
      });
      break;
    }
    case ::UserActionOnFinish::Nothing:
      break;
  }
}

void GameManager::RestartBonusLevel() {
  // Stays set until `ExitOnBonus` clears it, so repeated restarts keep passing the request to
  // `ShouldGoBonusMode`.
  restartBonusLevel = true;
  IUiManagerNew* ui = Bridge<IUiManagerNew>::Get();
  if (ui) {
    if (engine::GameObject* panel = ui->bonusFinishUi.Get()) panel->SetActive(false);
  }
  StartSearching();
}

void GameManager::ExitOnBonus() {
  // Drops the replay request, so that the next search follows the season rules again.
  restartBonusLevel = false;
  showMapPopup =
      GameRules::ShowsMapPopup(SeasonManager::CurrentSeason(), mapList.size(), FirebaseController::RandomMap);
  IUiManagerNew* ui = Bridge<IUiManagerNew>::Get();
  if (ui) {
    if (engine::GameObject* panel = ui->bonusFinishUi.Get()) panel->SetActive(false);
  }
  ShowPanel(UiPanelType::MainMenu);
}

// ---------------------------------------------------------------------------------------------------------------
// Queries, gold and names

std::vector<Controller*> GameManager::GetActivePlayers() const {
  // Holds plain pointers, so the list is for immediate use and not for keeping across frames.
  // Unlike the live count below, it tests `isPlayerActive`, not `isGamePlaying`.
  std::vector<Controller*> active;
  for (const auto& entry : players) {
    if (Controller* racer = entry.Get(); racer && racer->isPlayerActive) active.push_back(racer);
  }
  return active;
}

int GameManager::GetLivePlayerCount() const {
  int live = 0;
  for (const auto& entry : players) {
    if (Controller* racer = entry.Get(); racer && racer->isGamePlaying) ++live;
  }
  return live;
}

void GameManager::SetGoldCount(int value) {
  // An unchanged count causes neither a write nor an event.
  if (value == _goldCount) return;
  // Stored before the event, so a listener that calls `GoldCount()` reads the new value.
  _goldCount = value;
  PlayerPrefs::SetInt(GameKeys::playerGoldCount, value);
  GoldCountChanged.Raise(value);
}

std::string GameManager::GetPlayerName() const {
  return PlayerPrefs::GetString(GameKeys::nickname, GameKeys::nicknameDefault);
}

void GameManager::SavePlayerName(const std::string& name) { PlayerPrefs::SetString(GameKeys::nickname, name); }

// ---------------------------------------------------------------------------------------------------------------
// Developer level selection

void GameManager::UpdateDeveloperLabel(const std::string& text) {
  if (engine::Text* label = mapID.Get()) label->SetText(text);
}

void GameManager::GoToNextMap() {
  const int marketing = SettingsManager::instance() ? SettingsManager::instance()->marketingLevelCount : 0;
  // Stops at the last normal level: with 30 templates, 5 of them marketing, that is index 30 - 1 -
  // 5 = 24.
  if (currentLevelIndex < LevelCount() - 1 - marketing) ++currentLevelIndex;
  UpdateDeveloperLabel(GameRules::DeveloperMapLabel(currentLevelIndex, LevelCount()));
}

void GameManager::GoToPreviousMap() {
  // Stops at the first level instead of wrapping round to the last.
  if (currentLevelIndex != 0) --currentLevelIndex;
  UpdateDeveloperLabel(GameRules::DeveloperMapLabel(currentLevelIndex, LevelCount()));
}

void GameManager::GoToLastMap() {
  const int marketing = SettingsManager::instance() ? SettingsManager::instance()->marketingLevelCount : 0;
  // The lower bound matters when there are no normal levels, where the subtraction would give -1.
  currentLevelIndex = std::max(0, LevelCount() - 1 - marketing);
  UpdateDeveloperLabel(GameRules::DeveloperMapLabel(currentLevelIndex, LevelCount()));
}

void GameManager::GoToFirstMap() {
  currentLevelIndex = 0;
  UpdateDeveloperLabel(GameRules::DeveloperMapLabel(currentLevelIndex, LevelCount()));
}

void GameManager::CombineMarketingLevelsAndNormalLevels() {
  if (marketingLevels.empty()) return;
  // Appending keeps the indices of the normal levels and puts the marketing ones at the end, where
  // `ChooseMapID` counts back to them. The clear makes a second call do nothing.
  levels.insert(levels.end(), marketingLevels.begin(), marketingLevels.end());
  marketingLevels.clear();
}

bool GameManager::PassesLevelCheck(const std::shared_ptr<engine::Template>& level, int index) {
  // Results are cached per template. The weak pointers do not keep a template loaded, and one that
  // was unloaded and loaded again is checked afresh.
  auto checked = std::find_if(checkedLevels_.begin(), checkedLevels_.end(),
                              [&](const CheckedLevel& entry) { return entry.level.lock() == level; });
  if (checked == checkedLevels_.end()) {
    // Expired entries are swept when a new template arrives, which keeps the cache from growing.
    // `checked` is set again below, because erasing and appending invalidate it.
    std::erase_if(checkedLevels_, [](const CheckedLevel& entry) { return entry.level.expired(); });
    CheckedLevel entry{level, {}};
    if (engine::GameObject* root = level->Root()) {
      // The path names the level in the issues, with the template's name as a fallback for an
      // empty path. A template without a root gets no issues here and so passes.
      entry.issues = LevelCheck::Check(*root, level->Path().empty() ? level->Name() : level->Path());
    }
    checkedLevels_.push_back(std::move(entry));
    checked = std::prev(checkedLevels_.end());
  }
  for (const LevelIssue& issue : checked->issues) Log::Error("level template {} refused: {}", index, issue.ToString());
  return checked->issues.empty();
}

void GameManager::ChangeScene(int levelIndex) { engine::SceneManager::LoadScene(levelIndex); }

void GameManager::GoToPP() { engine::Application::OpenURL(privacyPolicyUrl); }
