#pragma once

#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

class Controller;

/// One row of the in-race ranking display: "<rank>. <name>", an outline on the human player's row, and in a battle
/// royale a mark on the last live position and a red overlay once the row is eliminated. An eliminated or frozen row
/// no longer follows the ranking until it is reset.
class RankItem : public engine::Behaviour {
  ENGINE_TYPE(RankItem)

  engine::ObjectRef<engine::Text> playerName;
  engine::ObjectRef<engine::GameObject> lastPlayerImage;
  engine::ObjectRef<engine::GameObject> eliminatedRed;
  engine::ObjectRef<engine::GameObject> outlineGo;
  /// The row is eliminated and no longer follows the ranking.
  bool isEliminated = false;
  /// The row is frozen on an eliminated racer's final rank.
  bool discardUpdate = false;
  /// `playerID` of the racer shown, −1 when empty.
  int lastPlayerID = -1;

  void Awake() override { ResetItem(); }
  /// Marks and overlay hidden, empty, following the ranking again.
  void ResetItem();
  /// Shows `player` at `index` unless the row is eliminated, frozen or already shows that racer. The last-player
  /// mark follows `isLastPlayer` in a battle royale only.
  void SetPlayer(int index, Controller& player, bool isLastPlayer);
  /// Red overlay on, last-player mark off; the row stops following the ranking.
  void EliminatePlayer();
  /// Freezes the row on "<rank>. <name>".
  void PlayerFinished(int rank, const std::string& name);

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("playerName", playerName);
    visitor.Field("lastPlayerImage", lastPlayerImage);
    visitor.Field("eliminatedRed", eliminatedRed);
    visitor.Field("outlineGo", outlineGo);
  }
};
