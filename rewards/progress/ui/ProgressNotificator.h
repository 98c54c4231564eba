#pragma once

#include "core/interfaces/IProgressTracker.h"
#include "engine/core/Behaviour.h"
#include "engine/events/ScopedSubscription.h"

namespace Corvane::ProgressTracker::UI {
/// A badge that is visible exactly while some quest or achievement reward can be claimed; hidden without a tracker.
class ProgressNotificator : public engine::Behaviour {
  ENGINE_TYPE(ProgressNotificator)

  void Awake() override;

 private:
  void Refresh();

  Core::IProgressTracker* progressTracker = nullptr;
  engine::ScopedSubscription achievementUpdated;
  engine::ScopedSubscription questUpdated;
};
}  // namespace Corvane::ProgressTracker::UI
