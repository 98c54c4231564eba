#pragma once

#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

/// A developer run timer: started when a race begins and stopped when the player finishes. It keeps only its switch;
/// it neither counts nor writes its label.
class TimerOrvel : public engine::Behaviour {
  ENGINE_TYPE(TimerOrvel)

  /// The timer seen first, or null.
  static TimerOrvel* instance() { return instance_.Get(); }

  bool timerActive = false;
  float timer = 0.0f;
  engine::ObjectRef<engine::Text> timerTxt;

  void Start() override {
    if (!instance_) instance_ = this;
  }
  void StartTimer() {
    timerActive = true;
    timer = 0.0f;
  }
  void EndTimer() { timerActive = false; }

 private:
  static inline engine::ObjectRef<TimerOrvel> instance_;
};
