#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "race/flow/GameMode.h"
#include "race/flow/LevelPlayerInfo.h"
#include "race/flow/MapNumbers.h"
#include "race/flow/SetPlayerActionEvent.h"
#include "race/flow/UserActionOnFinish.h"
#include "race/levelcheck/LevelIssue.h"

class Controller;
class Level;
class WorldRecordData;

/// The scene's single race controller. It turns the tuning values into the map order and the season thresholds,
/// decides before every race whether it is a bonus level, a battle royale or a fixed-lap race, chooses the map and the
/// racer count, builds the level, runs the 3-2-1-GO countdown and takes the player's finish-screen choice. It also
/// keeps the player's gold and nickname. The screens drive it (the loading panel, the main menu, the matchmaking
/// display, the finish screens) and listen to its static events.
///
/// A second `GameManager` in the scene removes its own object; the first stays `Instance()`.
class GameManager : public engine::Behaviour {
  ENGINE_TYPE(GameManager)

  using GameMode = ::GameMode;

  /// The manager in use, or null.
  static GameManager* Instance() { return instance_.Get(); }

  // The race flow's events; raising one with no listener does nothing.
  static inline engine::Event<> StartSearchingEvent;
  static inline engine::Event<Level*> GameStartedEvent;
  static inline engine::Event<Level*> LevelCreatedEvent;
  static inline engine::Event<GameMode, int> GameFinishedEvent;
  static inline engine::Event<> LoadingFinishedEvent;
  static inline engine::Event<int> GoldCountChanged;
  /// Clears every event's listeners.
  static void ResetForTests();

  /// Raised with the player's finish-screen choice, before the choice is stored.
  SetPlayerActionEvent setPlayerAction;
  /// Rules of the current race.
  GameMode gameMode = GameMode::battleRoyale;
  /// Laps of the current race.
  int lapCount = 0;
  /// The level templates, one per map index; each is loaded when a race first builds it.
  std::vector<engine::AssetRef<engine::Template>> levels;
  /// Extra levels for the developer panel.
  std::vector<engine::AssetRef<engine::Template>> marketingLevels;
  /// The level built for the current race.
  engine::ObjectRef<Level> currentLevel;
  /// The level chosen with the developer panel; reported with the win and lose analytics.
  int currentLevelIndex = 0;
  /// The player's result in the current race is decided.
  bool levelComplated = false;
  /// Every racer of the scene, the player's own first.
  std::vector<engine::ObjectRef<Controller>> players;
  /// Finish and elimination order of the current race.
  std::vector<engine::ObjectRef<Controller>> finishedPlayers;
  /// The countdown display, hidden outside the countdown.
  engine::ObjectRef<engine::Image> countDownImage;
  std::shared_ptr<engine::Sprite> count3;
  std::shared_ptr<engine::Sprite> count2;
  std::shared_ptr<engine::Sprite> count1;
  std::shared_ptr<engine::Sprite> countGO;
  /// Read by the main menu: show the new-map popup.
  bool showMapPopup = false;
  /// The map of the current or next race.
  MapIndex currentMapIndex;
  /// Racers taking part in the current race.
  int activePlayerCount = 0;
  /// The parsed per-map racer counts, or none.
  std::optional<LevelPlayerInfo> lpi;
  /// The parsed season thresholds.
  std::vector<int> levelWinPoints;
  /// The parsed map order.
  std::vector<MapId> mapList;
  /// Developer switch: every fixed-lap finish is timed.
  bool MapRecordDebugBuild = false;
  bool isBonusMode = false;
  bool isRecordMode = false;
  /// Mode of normal races, set at start-up.
  GameMode defaultGameMode = GameMode::battleRoyale;
  /// The player asked to race the bonus level again.
  bool restartBonusLevel = false;
  /// The world-record table.
  std::shared_ptr<WorldRecordData> worldRecord;
  /// The win effect; its parent object is moved to the winner.
  engine::ObjectRef<engine::ParticleSystem> finishFx;
  /// Developer label showing the selected level.
  engine::ObjectRef<engine::Text> mapID;
  bool dev_mode = false;

  // Life cycle.
  void Describe(engine::FieldVisitor& visitor) override;
  void Awake() override;
  void Start() override;
  /// Runs the race timer.
  void Update() override;

  /// Start-up is done: `InitGame()`, then `LoadingFinishedEvent`.
  void LoadingFinished();
  void InitGame();
  bool DEVELOPMENT_MODE() const { return false; }
  /// Prepares the next race: a bonus level, or a normal race whose matchmaking display the screens run.
  void StartSearching();
  /// Builds the level of `currentMapIndex` and runs the countdown; both arguments are ignored.
  void StartGame(int mapId = 0, bool useCustomMap = false);
  /// A world-record run, alone, on map `mapID`.
  void StartGameToWorldRecord(MapIndex mapID);
  /// Takes the player's finish-screen choice.
  void SetUserActionOnFinish(::UserActionOnFinish action);
  /// The last finish-screen choice; `Nothing` at start.
  ::UserActionOnFinish UserActionOnFinish() const { return userActionOnFinish_; }
  /// The bonus finish panel's buttons.
  void RestartBonusLevel();
  void ExitOnBonus();

  /// The next search is a bonus level.
  bool ShouldGoBonusMode() const;
  bool IsInBonusMode() const { return isBonusMode; }
  bool IsInRecordMode() const { return isRecordMode; }
  /// The first map of the order not yet completed; index 0 when all are.
  MapIndex GetCurrentMapID() const;
  MapIndex GetCurrentLevelID() const { return currentMapIndex; }
  GameMode GetCurrentGameMode() const { return gameMode; }
  /// Stages needed in season `level`: the 1-based position of the first threshold ≥ `level`, 3 when none is.
  int GetWinCount(int level) const;
  /// Racers of a battle royale on the map: its own count, else the tuning default.
  int GetPlayerCountOnBattleRoyale(MapId mapID) const;
  const std::vector<engine::ObjectRef<Controller>>& GetAllPlayers() const { return players; }
  const std::vector<engine::ObjectRef<Controller>>& GetFinishedPlayers() const { return finishedPlayers; }
  /// A new list of the racers taking part in the race.
  std::vector<Controller*> GetActivePlayers() const;
  int GetActivePlayerOnGame() const { return static_cast<int>(GetActivePlayers().size()); }
  int GetActivePlayerCount() const { return activePlayerCount; }
  /// Racers still racing.
  int GetLivePlayerCount() const;
  /// The place a racer's race ended at, once the finish rules have decided it: in a fixed-lap race its position among
  /// the finishers; in a battle royale the winner's 1, and for a racer knocked out one more than the racers left
  /// racing then. 0 while the racer's place is open (and for a racer not in the race).
  int GetFinishingPlace(const Controller& racer) const;

  /// The player's gold; setting another value stores it and raises `GoldCountChanged`.
  int GoldCount() const { return _goldCount; }
  void SetGoldCount(int value);
  void AddGoldForSettings() { SetGoldCount(GoldCount() + 500); }
  std::string GetPlayerName() const;
  void SavePlayerName(const std::string& name);
  /// Marks a map completed (once) and remembers it as the last completed map.
  void AddCompletedMapIDsToPrefs(MapIndex id);

  // Developer level selection.
  void GoToNextMap();
  void GoToPreviousMap();
  void GoToLastMap();
  void GoToFirstMap();
  void CombineMarketingLevelsAndNormalLevels();
  /// Loads the engine scene of that build index.
  void ChangeScene(int levelIndex);
  /// Opens the privacy-policy page.
  void GoToPP();
  /// The developer countdown: no coins, a short count; nothing starts it.
  engine::Routine CountdownToStartDevelopment();

  // Finish rules.
  /// Every lap completed by any racer: the rule of the race's mode. A battle royale of one racer is run as the
  /// fixed-lap race it is, so that the lone racer is not eliminated by its own first lap.
  void OnPlayerFinished(Controller* player);
  /// The last racer to complete each lap is eliminated; the player wins by completing lap (racers − 1) ahead of the
  /// last rival, or loses with the rank it is eliminated at.
  void BattleRoyaleFinish(Controller& collisionPlayer);
  /// Racers are ranked in the order they complete the race's laps; the player's rank is one more than the computer
  /// racers already home.
  void FixedLapFinish(Controller& collisionPlayer);
  /// Appends the racer to `finishedPlayers` unless it is already there.
  void UpdateFinishedPlayers(Controller& finishedPlayer);
  /// Starts the finish sequence of the player's result: once it stands on the ground, the win ending (2.5 s) or the
  /// loss ending, then `GameFinishedEvent(gameMode, rank)`.
  void FinishGame(Controller* player, bool winState, int rank);

  /// The address `GoToPP` opens.
  static constexpr const char* privacyPolicyUrl = "https://leaprun.example/privacy-policy";

 private:
  void SetInitialRanks();
  void ChooseMapID();
  void CreateLevel();
  engine::Routine CountdownToStart();
  engine::Routine FinishSequence(engine::ObjectRef<Controller> player, bool winState, int rank);
  void EndRecordTimer(bool isWin);
  /// A racer's place was just decided: the ranking shows it at once.
  void PlaceDecided();
  void RefreshFinishLeaderboard(bool battleRoyale);
  void ShowCountdown(const std::shared_ptr<engine::Sprite>& sprite);
  void EndCountdown();
  void UpdateDeveloperLabel(const std::string& text);
  int LevelCount() const { return static_cast<int>(levels.size()); }
  /// Runs the level check on a level template once, logging what it finds each time the level is asked for; false
  /// when the level must not be raced.
  bool PassesLevelCheck(const std::shared_ptr<engine::Template>& level, int index);

  /// A level template with what the level check found in it.
  struct CheckedLevel {
    std::weak_ptr<engine::Template> level;
    std::vector<LevelIssue> issues;
  };
  std::vector<CheckedLevel> checkedLevels_;

  static inline engine::ObjectRef<GameManager> instance_;

  int _goldCount = 0;
  ::UserActionOnFinish userActionOnFinish_ = ::UserActionOnFinish::Nothing;
  engine::RoutineHandle countdown_;
  engine::ScopedSubscription lapFinished_;
};
