#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Color.h"
#include "race/bridges/IBonusLoadingUi.h"
#include "race/bridges/ILeaderboardPanel.h"
#include "race/bridges/IMainMenuUi.h"
#include "race/bridges/UiPanelType.h"
#include "race/flow/MapNumbers.h"

/// The finish panel's parts the race reaches.
class IFinishUi {
 public:
  virtual ~IFinishUi() = default;
  /// The finish panel's leaderboard as it is now (may be null); not kept past the call.
  virtual ILeaderboardPanel* leaderBoardPanel() = 0;
};

/// The world-record panel's parts the race reaches.
struct IWorldRecordUi {
  /// The map whose record the end panel shows; a map card writes it before a world-record run.
  MapIndex mapID;
};

/// The in-race panel's parts the race reaches.
struct IGamePlayUi {
  /// The elimination notice; a winning racer hides it at the end of the race.
  engine::ObjectRef<engine::GameObject> eliminateGo;
};

/// The game screens' manager as the race sees it. The screens listen to the race flow's events themselves: the end
/// of their matchmaking display calls `GameManager::StartGame`.
class IUiManagerNew {
 public:
  virtual ~IUiManagerNew() = default;

  /// Shows only the panel of `panelType` (none for `Empty`).
  virtual void ShowPanel(UiPanelType panelType) = 0;
  /// Shows lap `currentLap` + 1 of `maxLap` on the in-race panel (nothing past the last lap).
  virtual void SetLapCount(int currentLap, int maxLap) = 0;
  /// Names the racer in elimination position on the in-race panel, in the racer's colour.
  virtual void SetEliminatePlayer(int playerID, const std::string& playerName, const engine::Color& color) = 0;

  // The panels the race reaches, answered by the live screens at each call: null where a screen has no such panel
  // (the default). The race uses an answer within the call that asked and never keeps it.
  virtual IBonusLoadingUi* bonusLoadingUi() { return nullptr; }
  virtual IFinishUi* finishUi() { return nullptr; }
  virtual IMainMenuUi* mainMenuUi() { return nullptr; }
  virtual IWorldRecordUi* worldRecordUi() { return nullptr; }
  virtual IGamePlayUi* gamePlayUi() { return nullptr; }

  /// The bonus finish panel's object; the race flow hides it.
  engine::ObjectRef<engine::GameObject> bonusFinishUi;
};
