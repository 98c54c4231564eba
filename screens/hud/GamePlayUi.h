#pragma once

#include <string>

#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/math/Color.h"
#include "race/bridges/IUiManagerNew.h"
#include "screens/hud/FinalLapTextAnim.h"
#include "screens/panels/UiPanelBase.h"

namespace GameUI {

/// The race HUD: the lap counter, the note naming the racer about to be eliminated, the gold, and the run timer of a
/// world-record run. Each show resets it for the coming race. The elimination note (`eliminateGo`) is the part the
/// race reaches: a winning racer hides it.
class GamePlayUi : public UiPanelBase, public IGamePlayUi {
  ENGINE_TYPE(GamePlayUi)

  engine::ObjectRef<engine::GameObject> lapGo;
  engine::ObjectRef<engine::Text> lapText;
  engine::ObjectRef<engine::Text> eliminateText;
  engine::ObjectRef<engine::GameObject> goldPanel;
  engine::ObjectRef<engine::Text> goldText;
  engine::ObjectRef<engine::GameObject> timePanel;
  engine::ObjectRef<engine::Text> timeText;
  engine::ObjectRef<FinalLapTextAnim> finalLapTextAnim;

  void Describe(engine::FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;

  /// Resets the HUD for the coming race, shown or not: the lap block by mode and tuning at lap 1, no elimination note,
  /// the gold, and the run timer only in a world-record run.
  void Show(bool value) override;
  /// Shows lap `current` + 1 of `max`: nothing past the last lap; the last lap reads "finalLap" and plays the
  /// final-lap title, except in a bonus level of fewer than 2 laps.
  void SetLapCount(int current, int max);
  /// Names `playerName` in its colour in the elimination note, which stays until the next show.
  void SetEliminateInfo(int playerID, const std::string& playerName, const engine::Color& color);

 private:
  void ShowTime(float seconds);

  engine::ScopedSubscription gold_;
  engine::ScopedSubscription time_;
};

}  // namespace GameUI
