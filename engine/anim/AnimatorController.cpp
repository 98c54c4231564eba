/*
 * Checks that the layers, states, transitions and parameters of an animator controller fit
 * together, and builds controllers from JSON. Validate walks the whole controller and gathers
 * messages without stopping at the first, handing both kinds of transition to CheckTransition and
 * looking parameter names up with FindParameter. CheckOnce logs those messages and keeps the
 * verdict in checked_, so later calls neither validate nor log again. FromJson parses first and
 * then goes through CheckOnce, so a controller it returns already carries its verdict.
 */
#include "engine/anim/AnimatorController.h"

#include <set>

#include "engine/diagnostics/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonUtility.h"

namespace engine {

namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// A trigger can be tested with If but not IfNot, and exact comparison is for ints: on a Float
// parameter Greater fits and Equals does not.
bool ModeFits(Mode mode, Type type) {
  switch (mode) {
    case Mode::If:
      return type == Type::Bool || type == Type::Trigger;
    case Mode::IfNot:
      return type == Type::Bool;
    case Mode::Greater:
    case Mode::Less:
      return type == Type::Float || type == Type::Int;
    case Mode::Equals:
    case Mode::NotEqual:
      return type == Type::Int;
  }
  // Reached only by a mode value outside the enum, such as 5, which then fits no parameter type.
  return false;
}

// Appends the problems of one transition, each message starting with `where`. The three checks are
// independent, so one transition can add several messages.
void CheckTransition(const AnimatorController& controller, const AnimatorControllerLayer& layer,
                     const AnimatorStateTransition& transition, const std::string& where,
                     std::vector<std::string>& problems) {
  bool found = false;
  // Only states of the same layer count as destinations. The list is scanned directly because
  // Validate calls this while its own set of state names is still filling, and a state may lead to
  // one listed after it.
  for (const AnimatorState& state : layer.states) found |= state.name == transition.destinationState;
  if (!found) problems.push_back(where + " leads to the unknown state '" + transition.destinationState + "'");
  if (!transition.hasExitTime && transition.conditions.empty()) {
    problems.push_back(where + " has neither conditions nor an exit time, so it never fires");
  }
  for (const AnimatorCondition& condition : transition.conditions) {
    const AnimatorControllerParameter* parameter = controller.FindParameter(condition.parameter);
    if (!parameter) {
      problems.push_back(where + " tests the unknown parameter '" + condition.parameter + "'");
    } else if (!ModeFits(condition.mode, parameter->type)) {
      problems.push_back(where + " tests '" + condition.parameter + "' with a condition its kind does not have");
    }
  }
}

}  // namespace

// Matches the exact name and returns the first hit. The pointer leads into `parameters`, so it
// lasts only until that vector is changed.
const AnimatorControllerParameter* AnimatorController::FindParameter(std::string_view parameterName) const {
  for (const AnimatorControllerParameter& parameter : parameters) {
    if (parameter.name == parameterName) return &parameter;
  }
  return nullptr;
}

std::vector<std::string> AnimatorController::Validate() const {
  std::vector<std::string> problems;
  std::set<std::string> parameterNames;
  for (const AnimatorControllerParameter& parameter : parameters) {
    if (parameter.name.empty()) problems.push_back("a parameter has no name");
    // Two nameless parameters give three messages: one each for the missing name, and one more
    // because the second repeats the empty name.
    if (!parameterNames.insert(parameter.name).second) {
      problems.push_back("the parameter '" + parameter.name + "' is declared twice");
    }
  }
  if (layers.empty()) problems.push_back("the controller has no layer");
  std::set<std::string> layerNames;
  for (const AnimatorControllerLayer& layer : layers) {
    std::string layerWhere = "layer '" + layer.name + "'";
    if (!layerNames.insert(layer.name).second) problems.push_back(layerWhere + " is declared twice");
    if (layer.states.empty()) problems.push_back(layerWhere + " has no state");
    std::set<std::string> stateNames;
    for (const AnimatorState& state : layer.states) {
      if (!stateNames.insert(state.name).second) {
        problems.push_back(layerWhere + " has two states named '" + state.name + "'");
      }
      // The negated comparison also catches NaN, which `length <= 0` would let through.
      if (!(state.length > 0.0f)) problems.push_back("state '" + state.name + "' has no positive length");
      if (!state.speedParameter.empty()) {
        const AnimatorControllerParameter* parameter = FindParameter(state.speedParameter);
        if (!parameter || parameter->type != Type::Float) {
          problems.push_back("state '" + state.name + "' takes its speed from '" + state.speedParameter +
                             "', which is not a float parameter");
        }
      }
      if (!state.motionParameter.empty()) {
        const AnimatorControllerParameter* parameter = FindParameter(state.motionParameter);
        // An int is accepted here, unlike for the speed, because the value ends up rounded to a
        // clip index.
        if (!parameter || (parameter->type != Type::Float && parameter->type != Type::Int)) {
          problems.push_back("state '" + state.name + "' picks its motion by '" + state.motionParameter +
                             "', which is not a float or int parameter");
        }
      }
      for (const std::string& motion : state.motions) {
        if (motion.empty()) problems.push_back("state '" + state.name + "' lists a motion without a path");
      }
      for (const auto& clip : state.clips) {
        if (!clip) {
          problems.push_back("state '" + state.name + "' lists an empty clip");
          // The clip's own checks below would dereference the null pointer.
          continue;
        }
        for (const std::string& problem : clip->Validate()) {
          problems.push_back("the clip '" + clip->name + "' of state '" + state.name + "': " + problem);
        }
      }
      for (const AnimatorStateTransition& transition : state.transitions) {
        CheckTransition(*this, layer, transition, "a transition from '" + state.name + "'", problems);
      }
    }
    // Must follow the loop over the states, since stateNames is complete only then. An empty
    // default is fine: the layer starts in its first state.
    if (!layer.defaultState.empty() && !stateNames.contains(layer.defaultState)) {
      problems.push_back(layerWhere + " starts in the unknown state '" + layer.defaultState + "'");
    }
    for (const AnimatorStateTransition& transition : layer.anyStateTransitions) {
      CheckTransition(*this, layer, transition, "a transition from any state of " + layerWhere, problems);
    }
  }
  return problems;
}

bool AnimatorController::CheckOnce() const {
  // The verdict is fixed by the first call, so changes made to the controller afterwards are not
  // checked.
  if (checked_ < 0) {
    std::vector<std::string> problems = Validate();
    for (const std::string& problem : problems) {
      Log::Error("Animator controller '{}': {}", name.empty() ? Path() : name, problem);
    }
    checked_ = problems.empty() ? 1 : 0;
  }
  return checked_ == 1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(std::string_view text) {
  auto controller = std::make_shared<AnimatorController>();
  try {
    JsonUtility::FromJsonOverwrite(text, *controller);
  } catch (const JsonError& error) {
    // Only JsonError becomes a null result; an exception of another type passes on to the caller.
    Log::Error("Animator controller not read: {}", error.what());
    return nullptr;
  }
  if (!controller->CheckOnce()) return nullptr;
  return controller;
}

}  // namespace engine
