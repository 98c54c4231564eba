#pragma once

#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace leaprun_app {

/// Keeps the floating names of racers at one spot readable: racers taking part that stand within `reach` of one
/// another have their name labels stacked upward, one `spacing` apart, in racer order; a racer alone wears its label
/// at its authored height. Only the labels move, after the race's own updates of the frame.
class NameLabelStack : public engine::Behaviour {
  ENGINE_TYPE(NameLabelStack)

  /// Metres along the track and up within which two racers count as at one spot.
  float reach = 1.2f;
  /// Metres between two stacked labels.
  float spacing = 0.7f;

  void LateUpdate() override;

 private:
  /// The authored local height of each label, by the label object's id.
  std::unordered_map<engine::InstanceId, float> authoredHeight_;
};

}  // namespace leaprun_app
