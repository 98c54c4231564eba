#pragma once

#include <string>
#include <vector>

#include "engine/canvas/WorldText.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

class CharacterBase;
class Controller;

namespace GameUI {

/// One slot of the matchmaking stage: the racer it stands for, the name shown above it and the slot's own character
/// models. Naming the slot names its racer, so the name stays on the racer's label and in the finish leaderboard.
class SearchingPlayer : public engine::Behaviour {
  ENGINE_TYPE(SearchingPlayer)

  /// The name shown above the slot.
  engine::ObjectRef<engine::WorldText> playerName;
  /// The racer this slot stands for; a slot left unbound takes the race flow's racer of its own place.
  engine::ObjectRef<Controller> playerMotor;
  /// The slot's character models, each with its id.
  std::vector<engine::ObjectRef<CharacterBase>> characters;

  void Describe(engine::FieldVisitor& visitor) override;

  /// Every model hidden and the name emptied.
  void ResetPlayer();
  /// Shows `pName` over the slot, gives it to the racer as its display name, and shows the racer's model.
  void SetPlayer(const std::string& pName);
  /// Shows only the model whose id is `charId`.
  void SetActiveCharacter(int charId);
};

}  // namespace GameUI
