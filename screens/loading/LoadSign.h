#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace GameUI {

/// A small waiting animation: its signs appear one after another, one step every `switchDelay` seconds, then all
/// vanish and the round starts again (three signs: 1, 1-2, 1-2-3, none, 1, ...).
class LoadSign : public engine::Behaviour {
  ENGINE_TYPE(LoadSign)

  /// Seconds between two steps.
  float switchDelay = 0.3f;
  std::vector<engine::ObjectRef<engine::GameObject>> signs;

  void Describe(engine::FieldVisitor& visitor) override;
  void Start() override;

  /// Starts the rounds from no sign shown; a round already running is replaced.
  void Play();
  /// Stops the rounds and hides every sign at once.
  void Stop();
  /// Every sign hidden; the next step shows the first.
  void HideSigns();

  bool IsPlaying() const { return isPlaying; }

 private:
  engine::Routine Rounds();
  bool AllShown() const;

  bool isPlaying = false;
  /// 1-based number of the sign the next step shows.
  int currentIteration = 1;
  engine::RoutineHandle rounds_;
};

}  // namespace GameUI
