#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorControllerLayer.h"
#include "engine/anim/AnimatorControllerParameter.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"

namespace engine {

/// An animator controller as data: parameters and layers of states and transitions. Built in code, or a data asset
/// file ("$type": "AnimatorController") loaded by resource path; an `Animator` plays it. Treat it as read-only once an
/// animator plays it.
struct AnimatorController : ScriptableObject {
  std::string name;
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorControllerLayer> layers;
  ENGINE_RECORD(AnimatorController, name, parameters, layers)

  /// Reads a controller and checks it; returns null after logging every problem found.
  static std::shared_ptr<const AnimatorController> FromJson(std::string_view text);

  /// The problems that keep the controller from playing as written: duplicate names, missing states, transitions
  /// to unknown states, conditions on unknown parameters or of the wrong kind for the parameter, transitions that
  /// could never fire. Empty when sound.
  std::vector<std::string> Validate() const;

  const AnimatorControllerParameter* FindParameter(std::string_view parameterName) const;

  /// Logs the problems `Validate` finds, the first time it is called on this controller; true when there are none.
  bool CheckOnce() const;

 private:
  mutable int checked_ = -1;  ///< -1 not yet, 0 problems found, 1 sound
};

}  // namespace engine
