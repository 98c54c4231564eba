#pragma once

#include "engine/core/Behaviour.h"

/// A developer button that wipes the player's progress: every key of the key-value store goes and the game quits.
/// Its object stays active only in a development build.
class ClearSave : public engine::Behaviour {
  ENGINE_TYPE(ClearSave)

  void Awake() override;
  void ClearAndRestart();
};
