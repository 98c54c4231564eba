/*
 * Runs the layered state machine described by an AnimatorController and reports which clips to
 * show, at what time and weight. Rebind turns the controller's names into indices and hashes and
 * rebuilds parameters_ and layers_ from them. Setters and Play change that state directly; Advance
 * then moves each layer, starts or finishes transitions and gathers root motion. Behaviour calls
 * may re-enter the animator, so layer code only queues notices, and FlushNotices delivers them
 * when no layer is being worked on. generation_ counts rebinds, which tells a loop in progress
 * that its layers are gone.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/anim/StateMachineBehaviourTypes.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/SafeCall.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"

namespace engine {

namespace {

using ParameterType = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

constexpr int kEnter = 0;
constexpr int kExit = 1;
/// Behaviour calls that keep switching states (a behaviour playing a state from its exit, and so on) stop here.
constexpr int kMaxNoticeRounds = 64;

std::string_view KindName(ParameterType type) {
  switch (type) {
    case ParameterType::Float:
      return "float";
    case ParameterType::Int:
      return "int";
    case ParameterType::Bool:
      return "bool";
    case ParameterType::Trigger:
      return "trigger";
  }
  return "parameter";
}

}  // namespace

// The live value of one parameter. Bool and Trigger share boolValue; a trigger is a flag that a
// taken transition clears again.
struct Animator::Parameter {
  std::string name;
  int hash = 0;
  ParameterType type = ParameterType::Float;
  float floatValue = 0.0f;
  int intValue = 0;
  bool boolValue = false;
};

struct Animator::Condition {
  Mode mode = Mode::If;
  // Index into parameters_; -1 when the controller names a parameter it does not have, and then
  // the condition cannot hold.
  int parameter = -1;
  float threshold = 0.0f;
};

struct Animator::Transition {
  // Points into the controller, which controller_ keeps alive for as long as the layers built from
  // it exist.
  const AnimatorStateTransition* data = nullptr;
  // Index into the states of the same layer; -1 for an unknown name, which disables the
  // transition.
  int destination = -1;
  std::vector<Condition> conditions;
};

struct Animator::State {
  const AnimatorState* data = nullptr;
  int shortHash = 0;
  int fullHash = 0;
  int tagHash = 0;
  int speedParameter = -1;
  int motionParameter = -1;
  /// The state's clips, resolved from its motions' paths when first shown.
  mutable std::vector<std::shared_ptr<const AnimationClip>> clips;
  // A flag of its own, because an empty clip list is also a valid result and must not be resolved
  // again each time.
  mutable bool clipsResolved = false;
  std::vector<Transition> transitions;
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;  ///< shared: a call may rebind the animator
};

struct Animator::Layer {
  std::string name;
  float weight = 1.0f;
  int defaultState = 0;
  std::vector<State> states;
  std::vector<Transition> anyState;

  // Index of the playing state; -1 only while the layer has no states.
  int current = -1;
  double time = 0.0;      ///< normalised time of `current`
  bool holdOnce = false;  ///< just played: keep the time through the next update
  // Destination of the transition in progress, or -1 when there is none. While it is set, both
  // states advance and `current` is still the source.
  int next = -1;
  double nextTime = 0.0;
  // Counts up to transitionDuration in the unit of Advance's deltaTime, not in normalised time.
  double transitionElapsed = 0.0;
  double transitionDuration = 0.0;
};

// A queued enter or exit call. The info is a snapshot taken when it was queued, since the layer
// may have moved on by delivery.
struct Animator::Notice {
  int kind = kEnter;
  int layer = 0;
  int state = 0;
  AnimatorStateInfo info;
};

int Animator::StringToHash(std::string_view name) { return AnimatorHash::Of(name); }

// Defined here because the nested structs that the members hold are complete only in this file.
Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  // The visitor gets controllerAsset_, not controller_. Once it writes a different controller the
  // two differ, and that difference is what makes OnFieldsLoaded or Awake bind it.
  visitor.Field("controller", controllerAsset_);
  visitor.Field("applyRootMotion", applyRootMotion_);
  visitor.Field("updateMode", updateMode_);
  visitor.Field("keepStateOnDisable", keepStateOnDisable_);
  visitor.Field("speed", speed_);
}

void Animator::OnFieldsLoaded() {
  if (controllerAsset_ != controller_) SetController(controllerAsset_);
}

void Animator::Awake() {
  // Loading and cloning write the described controller; bind it if that has not happened yet.
  if (controllerAsset_ != controller_) SetController(controllerAsset_);
  AnimationSystem::Instance().Register(this);
}

void Animator::OnEnable() {
  // The first enabling skips this, since the controller was bound just before; later ones restart
  // from the default states and parameter values unless keepStateOnDisable_ is set.
  if (enabledBefore_ && !keepStateOnDisable_ && controller_) Rebind();
  enabledBefore_ = true;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // Keeps the described field equal to the bound controller, so the comparisons in OnFieldsLoaded
  // and Awake do not bind it again. The cast is needed because that field's type is not const.
  controllerAsset_ = std::const_pointer_cast<AnimatorController>(controller_);
  if (controller_) controller_->CheckOnce();
  Rebind();
}

// Builds the run-time state anew: parameters return to their defaults, layer weights to the
// controller's, and each layer to its default state. Pointers and references into the old layers
// die here, which is why generation_ goes up first. Parameters come before layers because
// conditions and states look up parameter indices.
void Animator::Rebind() {
  ++generation_;
  parameters_.clear();
  parameterSlots_.clear();
  layers_.clear();
  notices_.clear();
  deltaPosition_ = Vector3::zero;
  if (!controller_) return;
  const AnimatorController& controller = *controller_;

  for (const AnimatorControllerParameter& data : controller.parameters) {
    Parameter parameter;
    parameter.name = data.name;
    parameter.hash = AnimatorHash::Of(data.name);
    parameter.type = data.type;
    parameter.floatValue = data.defaultFloat;
    parameter.intValue = data.defaultInt;
    // Only a Bool takes the default; a trigger starts unset whatever defaultBool says.
    parameter.boolValue = data.type == ParameterType::Bool && data.defaultBool;
    parameters_.push_back(std::move(parameter));
  }
  IndexParameters();
  auto parameterIndex = [&](const std::string& name) {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
      if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
  };

  for (const AnimatorControllerLayer& layerData : controller.layers) {
    Layer layer;
    layer.name = layerData.name;
    // The first layer has full weight here, whatever its data says.
    layer.weight = layers_.empty() ? 1.0f : layerData.defaultWeight;
    // Searches the controller's list, not layer.states, which is still being filled; a transition
    // can therefore name a state that comes later.
    auto stateIndex = [&](const std::string& name) {
      for (std::size_t i = 0; i < layerData.states.size(); ++i) {
        if (layerData.states[i].name == name) return static_cast<int>(i);
      }
      return -1;
    };
    auto resolve = [&](const AnimatorStateTransition& data) {
      Transition transition;
      transition.data = &data;
      transition.destination = stateIndex(data.destinationState);
      for (const AnimatorCondition& condition : data.conditions) {
        transition.conditions.push_back({condition.mode, parameterIndex(condition.parameter), condition.threshold});
      }
      return transition;
    };
    for (const AnimatorState& stateData : layerData.states) {
      State state;
      state.data = &stateData;
      state.shortHash = AnimatorHash::Of(stateData.name);
      // States can be found by their bare name or by layer and state, so "Idle" in the layer
      // "Base" also answers to "Base.Idle".
      state.fullHash = AnimatorHash::Of(layerData.name + "." + stateData.name);
      state.tagHash = AnimatorHash::Of(stateData.tag);
      if (!stateData.speedParameter.empty()) state.speedParameter = parameterIndex(stateData.speedParameter);
      if (!stateData.motionParameter.empty()) state.motionParameter = parameterIndex(stateData.motionParameter);
      for (const AnimatorStateTransition& data : stateData.transitions) state.transitions.push_back(resolve(data));
      // Creates new behaviour objects for this animator on every rebind, so values kept inside a
      // behaviour do not outlive one. An unknown type is logged and skipped, and the state still
      // works.
      for (const std::string& typeName : stateData.behaviours) {
        if (auto behaviour = StateMachineBehaviourTypes::Create(typeName)) {
          state.behaviours.push_back(std::move(behaviour));
        } else {
          Log::Error("Animator on '{}': state '{}' names the unknown behaviour type '{}'",
                     GetGameObject() ? GetGameObject()->Name() : std::string(), stateData.name, typeName);
        }
      }
      layer.states.push_back(std::move(state));
    }
    for (const AnimatorStateTransition& data : layerData.anyStateTransitions) layer.anyState.push_back(resolve(data));
    // An unknown default state gives -1, which the max turns into the first state.
    if (!layerData.defaultState.empty()) layer.defaultState = std::max(0, stateIndex(layerData.defaultState));
    layers_.push_back(std::move(layer));
  }

  for (std::size_t i = 0; i < layers_.size(); ++i) {
    Layer& layer = layers_[i];
    if (layer.states.empty()) continue;
    layer.current = layer.defaultState;
    layer.time = 0.0;
    // Only queued: the behaviours hear of the default state at the start of the next Advance.
    Notify(kEnter, static_cast<int>(i), layer.current);
  }
}

// --- Parameters ---

void Animator::Warn(std::string_view name, const std::string& message) const {
  // Each key is reported once per animator, so a bad call made every frame does not flood the log.
  // Rebinding does not clear the set.
  if (!warned_.insert(std::string(name)).second) return;
  Log::Warning("Animator on '{}': {}", GetGameObject() ? GetGameObject()->Name() : std::string(), message);
}

// Builds an open-addressing table from hash to parameter index. Its size is a power of two, so a
// mask can replace the modulo, and at least twice the parameter count, so empty slots remain to
// end a search. Three parameters give 8 slots and mask 7; hashes 5 and 13 both start at slot 5,
// and the second moves on to 6.
void Animator::IndexParameters() {
  std::size_t size = 2;
  while (size < 2 * parameters_.size()) size *= 2;
  parameterSlots_.assign(size, -1);
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    const int hash = parameters_[i].hash;
    std::size_t slot = static_cast<std::uint32_t>(hash) & mask;
    while (parameterSlots_[slot] >= 0 && parameters_[static_cast<std::size_t>(parameterSlots_[slot])].hash != hash) {
      slot = (slot + 1) & mask;
    }
    // A slot already taken here holds the same hash, so of parameters with equal hashes the first
    // one stays.
    if (parameterSlots_[slot] < 0) parameterSlots_[slot] = static_cast<int>(i);
  }
}

int Animator::ParameterIndexOf(int hash) const {
  if (parameterSlots_.empty()) return -1;
  const std::size_t mask = parameterSlots_.size() - 1;
  // Probes in the same order as IndexParameters. The loop needs no bound, because the table has an
  // empty slot, whose -1 doubles as the "not found" result.
  for (std::size_t slot = static_cast<std::uint32_t>(hash) & mask;; slot = (slot + 1) & mask) {
    const int index = parameterSlots_[slot];
    if (index < 0 || parameters_[static_cast<std::size_t>(index)].hash == hash) return index;
  }
}

// The one lookup behind all getters and setters. It returns null after a warning when there is no
// controller, no such parameter or a different type; setters then do nothing and getters return 0
// or false.
Animator::Parameter* Animator::FindParameter(int hash, std::string_view name, ParameterType wanted) const {
  if (!controller_) {
    Warn("", "it has no controller to set or read parameters on");
    return nullptr;
  }
  if (const int index = ParameterIndexOf(hash); index >= 0) {
    const Parameter& parameter = parameters_[static_cast<std::size_t>(index)];
    if (parameter.type != wanted) {
      Warn(parameter.name, "the parameter '" + parameter.name + "' is not a " + std::string(KindName(wanted)));
      return nullptr;
    }
    // The method is const so that getters can share it; setters write through the pointer. It must
    // not be kept across a Rebind, which clears parameters_.
    return const_cast<Parameter*>(&parameter);
  }
  std::string shown = name.empty() ? std::to_string(hash) : std::string(name);
  Warn(shown, "the parameter '" + shown + "' does not exist");
  return nullptr;
}

bool Animator::HasParameter(std::string_view name) const { return ParameterIndexOf(AnimatorHash::Of(name)) >= 0; }

void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* p = FindParameter(AnimatorHash::Of(name), name, ParameterType::Float)) p->floatValue = value;
}
// Takes the hash ready-made from the name object and uses its text only for warnings.
void Animator::SetFloat(const AnimatorName& name, float value) {
  if (Parameter* p = FindParameter(name.hash, name.text, ParameterType::Float)) p->floatValue = value;
}
void Animator::SetFloat(int nameHash, float value) {
  if (Parameter* p = FindParameter(nameHash, {}, ParameterType::Float)) p->floatValue = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = FindParameter(AnimatorHash::Of(name), name, ParameterType::Float);
  return p ? p->floatValue : 0.0f;
}
float Animator::GetFloat(int nameHash) const {
  const Parameter* p = FindParameter(nameHash, {}, ParameterType::Float);
  return p ? p->floatValue : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Parameter* p = FindParameter(AnimatorHash::Of(name), name, ParameterType::Int)) p->intValue = value;
}
void Animator::SetInteger(int nameHash, int value) {
  if (Parameter* p = FindParameter(nameHash, {}, ParameterType::Int)) p->intValue = value;
}
int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = FindParameter(AnimatorHash::Of(name), name, ParameterType::Int);
  return p ? p->intValue : 0;
}
int Animator::GetInteger(int nameHash) const {
  const Parameter* p = FindParameter(nameHash, {}, ParameterType::Int);
  return p ? p->intValue : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = FindParameter(AnimatorHash::Of(name), name, ParameterType::Bool)) p->boolValue = value;
}
void Animator::SetBool(const AnimatorName& name, bool value) {
  if (Parameter* p = FindParameter(name.hash, name.text, ParameterType::Bool)) p->boolValue = value;
}
void Animator::SetBool(int nameHash, bool value) {
  if (Parameter* p = FindParameter(nameHash, {}, ParameterType::Bool)) p->boolValue = value;
}
bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = FindParameter(AnimatorHash::Of(name), name, ParameterType::Bool);
  return p && p->boolValue;
}
bool Animator::GetBool(const AnimatorName& name) const {
  const Parameter* p = FindParameter(name.hash, name.text, ParameterType::Bool);
  return p && p->boolValue;
}
bool Animator::GetBool(int nameHash) const {
  const Parameter* p = FindParameter(nameHash, {}, ParameterType::Bool);
  return p && p->boolValue;
}
void Animator::SetTrigger(std::string_view name) {
  // The flag stays set until a transition that tests it is taken, ResetTrigger clears it or a
  // rebind rebuilds the parameters.
  if (Parameter* p = FindParameter(AnimatorHash::Of(name), name, ParameterType::Trigger)) p->boolValue = true;
}
void Animator::SetTrigger(int nameHash) {
  if (Parameter* p = FindParameter(nameHash, {}, ParameterType::Trigger)) p->boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* p = FindParameter(AnimatorHash::Of(name), name, ParameterType::Trigger)) p->boolValue = false;
}
void Animator::ResetTrigger(int nameHash) {
  if (Parameter* p = FindParameter(nameHash, {}, ParameterType::Trigger)) p->boolValue = false;
}

// --- Playing ---

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  // Matches the short or the full hash. A negative layer searches all layers, and the first match
  // in layer order wins, so a bare name present in several layers plays only in the lowest one.
  int hash = AnimatorHash::Of(stateName);
  for (int l = 0; l < LayerCount(); ++l) {
    if (layer >= 0 && l != layer) continue;
    const Layer& candidate = layers_[static_cast<std::size_t>(l)];
    for (std::size_t s = 0; s < candidate.states.size(); ++s) {
      if (candidate.states[s].shortHash == hash || candidate.states[s].fullHash == hash) {
        PlayState(l, static_cast<int>(s), normalizedTime);
        return;
      }
    }
  }
  std::string name(stateName);
  Warn("state:" + name, controller_ ? "there is no state '" + name + "' to play" : "it has no controller to play");
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  for (int l = 0; l < LayerCount(); ++l) {
    if (layer >= 0 && l != layer) continue;
    const Layer& candidate = layers_[static_cast<std::size_t>(l)];
    for (std::size_t s = 0; s < candidate.states.size(); ++s) {
      if (candidate.states[s].shortHash == stateHash || candidate.states[s].fullHash == stateHash) {
        PlayState(l, static_cast<int>(s), normalizedTime);
        return;
      }
    }
  }
  std::string shown = std::to_string(stateHash);
  Warn("state:" + shown,
       controller_ ? "there is no state with the hash " + shown + " to play" : "it has no controller to play");
}

// Switches the layer at once and without blending, while the behaviour calls wait in the queue.
// Both callers have already checked the indices.
void Animator::PlayState(int layerIndex, int stateIndex, float normalizedTime) {
  Layer& layer = layers_[static_cast<std::size_t>(layerIndex)];
  // Negative infinity stands for "no time given": a state that already plays undisturbed goes on
  // untouched, and any other case starts at 0.
  bool keepTime = std::isinf(normalizedTime) && normalizedTime < 0.0f;
  if (keepTime && layer.current == stateIndex && layer.next < 0) return;
  if (layer.next >= 0) {
    // The transition in progress is dropped: its destination, already entered, is left.
    Notify(kExit, layerIndex, layer.next);
    layer.next = -1;
  }
  if (layer.current != stateIndex) {
    // Queued before `current` changes, because Notify compares against it to choose which of the
    // layer's two times to report.
    Notify(kExit, layerIndex, layer.current);
    layer.current = stateIndex;
    Notify(kEnter, layerIndex, stateIndex);
  }
  layer.time = keepTime || std::isnan(normalizedTime) ? 0.0 : static_cast<double>(normalizedTime);
  // Without this the next Advance would step past the requested time before it was ever shown.
  layer.holdOnce = true;
}

// --- Transitions ---

bool Animator::ConditionsHold(const Transition& transition) const {
  for (const Condition& condition : transition.conditions) {
    if (condition.parameter < 0) return false;
    const Parameter& p = parameters_[static_cast<std::size_t>(condition.parameter)];
    float number = p.type == ParameterType::Int ? static_cast<float>(p.intValue) : p.floatValue;
    bool holds = false;
    switch (condition.mode) {
      case Mode::If:
        holds = p.boolValue;
        break;
      case Mode::IfNot:
        holds = !p.boolValue;
        break;
      case Mode::Greater:
        holds = number > condition.threshold;
        break;
      case Mode::Less:
        holds = number < condition.threshold;
        break;
      case Mode::Equals:
        // The threshold is cut to a whole number, so 2.9 compares as 2.
        holds = p.intValue == static_cast<int>(condition.threshold);
        break;
      case Mode::NotEqual:
        holds = p.intValue != static_cast<int>(condition.threshold);
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Clears only the triggers of the transition being taken. Layers advance in index order and share
// the parameters, so a trigger used by a lower layer is already gone when a higher one tests it in
// the same update.
void Animator::ConsumeTriggers(const Transition& transition) {
  for (const Condition& condition : transition.conditions) {
    if (condition.parameter < 0) continue;
    Parameter& p = parameters_[static_cast<std::size_t>(condition.parameter)];
    if (p.type == ParameterType::Trigger) p.boolValue = false;
  }
}

// Returns the first transition that is ready, trying the any-state list before the state's own,
// each in the controller's order. `previousTime` is the state's time before this update and is
// needed to see an exit time being passed.
const Animator::Transition* Animator::FindTransition(const Layer& layer, double previousTime) const {
  const State& state = layer.states[static_cast<std::size_t>(layer.current)];
  auto ready = [&](const Transition& transition, bool fromAnyState) {
    const AnimatorStateTransition& data = *transition.data;
    if (transition.destination < 0) return false;
    // With neither an exit time nor a condition, nothing would ever hold the transition back, so
    // it is not taken.
    if (!data.hasExitTime && data.conditions.empty()) return false;
    if (fromAnyState && !data.canTransitionToSelf && transition.destination == layer.current) return false;
    if (data.hasExitTime) {
      double exitTime = data.exitTime;
      // With exit time 0.75, a step from 0.7 to 0.8 lifts the floor from -1 to 0 and passes; 0.8
      // to 0.9 stays at 0 and fails until the time crosses 1.75. Other exit times, such as 1.5 or
      // those of a state that does not loop, are met from that moment on.
      if (state.data->loop && exitTime > 0.0 && exitTime < 1.0) {
        // Once per loop, as the time passes the exit time.
        if (std::floor(layer.time - exitTime) <= std::floor(previousTime - exitTime)) return false;
      } else if (layer.time < exitTime) {
        return false;
      }
    }
    return ConditionsHold(transition);
  };
  for (const Transition& transition : layer.anyState) {
    if (ready(transition, true)) return &transition;
  }
  for (const Transition& transition : state.transitions) {
    if (ready(transition, false)) return &transition;
  }
  return nullptr;
}

// The destination is entered as soon as the transition starts, while the source is left only when
// it ends; with a duration of zero both notices are queued here, enter before exit. PlayState uses
// the opposite order.
void Animator::StartTransition(int layerIndex, const Transition& transition) {
  Layer& layer = layers_[static_cast<std::size_t>(layerIndex)];
  ConsumeTriggers(transition);
  const AnimatorStateTransition& data = *transition.data;
  Notify(kEnter, layerIndex, transition.destination);
  if (data.duration > 0.0f) {
    layer.next = transition.destination;
    layer.nextTime = data.offset;
    layer.transitionElapsed = 0.0;
    layer.transitionDuration = data.duration;
    return;
  }
  Notify(kExit, layerIndex, layer.current);
  layer.current = transition.destination;
  layer.time = data.offset;
}

// Converts elapsed time into normalised time: 0.5 at speed 2 in a state of length 4 moves it by
// 0.25. Negative speeds run backwards, and the floor on the length avoids a division by zero.
double Animator::StepOf(const State& state, double deltaTime) const {
  double speed = static_cast<double>(state.data->speed) * speed_;
  if (state.speedParameter >= 0) speed *= parameters_[static_cast<std::size_t>(state.speedParameter)].floatValue;
  double length = std::max(static_cast<double>(state.data->length), 1e-6);
  return deltaTime * speed / length;
}

// Root movement between two normalised times, in the space of the root curves. A state that does
// not loop stops contributing outside 0 to 1.
Vector3 Animator::RootDisplacement(const State& state, double from, double to) const {
  const AnimatorState& data = *state.data;
  if (!data.HasRootMotion() || from == to) return Vector3::zero;
  auto at = [&](double t) {
    float f = static_cast<float>(t);
    return Vector3(data.rootMotionX.Evaluate(f), data.rootMotionY.Evaluate(f), data.rootMotionZ.Evaluate(f));
  };
  if (!data.loop) return at(std::clamp(to, 0.0, 1.0)) - at(std::clamp(from, 0.0, 1.0));
  // Whole loops are counted apart, as the curves cover one loop only. For a curve rising evenly
  // from 0 to 2, going from 0.9 to 1.2 gives 2 * 1 + 0.4 - 1.8 = 0.6.
  double fromLoops = std::floor(from);
  double toLoops = std::floor(to);
  Vector3 perLoop = at(1.0) - at(0.0);
  return perLoop * static_cast<float>(toLoops - fromLoops) + at(to - toLoops) - at(from - fromLoops);
}

void Animator::AdvanceLayer(int layerIndex, double deltaTime) {
  Layer& layer = layers_[static_cast<std::size_t>(layerIndex)];
  if (layer.current < 0) return;
  const State& state = layer.states[static_cast<std::size_t>(layer.current)];
  double previous = layer.time;
  if (layer.holdOnce) {
    layer.holdOnce = false;
  } else {
    layer.time += StepOf(state, deltaTime);
  }
  // Taken from the source state alone, even during a transition, and scaled by the layer's weight.
  // Several layers add up in deltaPosition_.
  Vector3 local = RootDisplacement(state, previous, layer.time) * layer.weight;
  if (local != Vector3::zero && GetTransform()) deltaPosition_ += GetTransform()->Rotation() * local;

  if (layer.next >= 0) {
    layer.nextTime += StepOf(layer.states[static_cast<std::size_t>(layer.next)], deltaTime);
    // The absolute speed lets a transition finish when playing backwards. At speed 2 a duration of
    // 0.5 takes 0.25, and at speed 0 the transition stands still.
    layer.transitionElapsed += deltaTime * std::fabs(speed_);
    if (layer.transitionElapsed >= layer.transitionDuration) {
      Notify(kExit, layerIndex, layer.current);
      layer.current = layer.next;
      // The destination has been running since the transition began, so it carries its own time
      // over instead of starting again.
      layer.time = layer.nextTime;
      layer.next = -1;
    }
    // No new transition is looked for while one is running or in the update that ends it; only
    // Play can cut one short.
    return;
  }
  if (const Transition* transition = FindTransition(layer, previous)) StartTransition(layerIndex, *transition);
}

void Animator::Advance(float deltaTime) {
  if (!controller_) return;
  deltaPosition_ = Vector3::zero;
  // Delivers what Rebind and Play queued since the last update, so those states are entered before
  // any time passes. A behaviour may rebind here, which is harmless as no layer reference is held
  // yet.
  FlushNotices();
  for (int i = 0; i < LayerCount(); ++i) AdvanceLayer(i, static_cast<double>(deltaTime));
  FlushNotices();
  // Taken after the flush, so a rebind made there is not mistaken for one made by an update call.
  // From here on a change ends the walk.
  const std::uint64_t generation = generation_;
  for (std::size_t i = 0; i < layers_.size() && generation_ == generation; ++i) {
    // During a transition the source is updated first, then the destination; otherwise the second
    // pass finds -1 and is skipped.
    for (bool current : {true, false}) {
      if (generation_ != generation) break;
      const Layer& layer = layers_[i];
      int stateIndex = current ? layer.current : layer.next;
      if (stateIndex < 0 || layer.states[static_cast<std::size_t>(stateIndex)].behaviours.empty()) continue;
      // A copy of the shared pointers: a behaviour that rebinds the animator destroys the state's
      // list but not the object now running.
      auto behaviours = layer.states[static_cast<std::size_t>(stateIndex)].behaviours;
      AnimatorStateInfo info = Info(static_cast<int>(i), stateIndex, current ? layer.time : layer.nextTime);
      for (const auto& behaviour : behaviours) {
        if (generation_ != generation) break;
        SafeCall("state behaviour update", [&] { behaviour->OnStateUpdate(*this, info, static_cast<int>(i)); });
      }
    }
  }
  // A move handler replaces the built-in movement, even when applyRootMotion_ is set; it runs
  // after deltaPosition_ is complete.
  if (moveHandler_) {
    SafeCall("animator move handler", moveHandler_);
  } else if (applyRootMotion_) {
    ApplyBuiltinRootMotion();
  }
}

void Animator::ApplyBuiltinRootMotion() {
  if (deltaPosition_ == Vector3::zero) return;
  if (Transform* transform = GetTransform()) transform->SetPosition(transform->Position() + deltaPosition_);
}

// --- Behaviour calls ---

void Animator::Notify(int kind, int layerIndex, int stateIndex) {
  if (stateIndex < 0) return;
  const Layer& layer = layers_[static_cast<std::size_t>(layerIndex)];
  double time = stateIndex == layer.current ? layer.time : layer.nextTime;
  notices_.push_back({kind, layerIndex, stateIndex, Info(layerIndex, stateIndex, time)});
}

// Works in rounds: calls made by behaviours may queue new notices, which wait for the next round,
// so each batch is delivered in order. Whatever is left when the rounds run out is dropped.
void Animator::FlushNotices() {
  for (int round = 0; round < kMaxNoticeRounds && !notices_.empty(); ++round) {
    std::vector<Notice> due = std::move(notices_);
    // A vector that has been moved from has no guaranteed content, so it is emptied before
    // behaviours add to it.
    notices_.clear();
    // A behaviour that swaps the controller (or rebinds it) drops the rest: those notices were about the old one.
    const std::uint64_t generation = generation_;
    for (const Notice& notice : due) {
      if (generation_ != generation) break;
      auto behaviours =
          layers_[static_cast<std::size_t>(notice.layer)].states[static_cast<std::size_t>(notice.state)].behaviours;
      for (const auto& behaviour : behaviours) {
        if (generation_ != generation) break;
        if (notice.kind == kEnter) {
          SafeCall("state behaviour enter", [&] { behaviour->OnStateEnter(*this, notice.info, notice.layer); });
        } else {
          SafeCall("state behaviour exit", [&] { behaviour->OnStateExit(*this, notice.info, notice.layer); });
        }
      }
    }
  }
  notices_.clear();
}

// --- Reading ---

AnimatorStateInfo Animator::Info(int layerIndex, int stateIndex, double normalizedTime) const {
  AnimatorStateInfo info;
  if (layerIndex < 0 || layerIndex >= LayerCount() || stateIndex < 0) return info;
  const Layer& layer = layers_[static_cast<std::size_t>(layerIndex)];
  if (stateIndex >= static_cast<int>(layer.states.size())) return info;
  const State& state = layer.states[static_cast<std::size_t>(stateIndex)];
  info.fullPathHash = state.fullHash;
  info.nameHash = state.fullHash;
  info.shortNameHash = state.shortHash;
  info.tagHash = state.tagHash;
  info.normalizedTime = static_cast<float>(normalizedTime);
  info.speed = state.data->speed;
  info.speedMultiplier =
      state.speedParameter >= 0 ? parameters_[static_cast<std::size_t>(state.speedParameter)].floatValue : 1.0f;
  // The length shown is the time one pass takes: length 3 at speed 2 gives 1.5. At pace 0 the
  // plain length is returned to avoid dividing by zero. The animator's own speed_ is not part of
  // it.
  float pace = std::fabs(info.speed * info.speedMultiplier);
  info.length = pace > 0.0f ? state.data->length / pace : state.data->length;
  info.loop = state.data->loop;
  return info;
}

Animator::Motion Animator::MotionOf(const State& state, double normalizedTime, float weight) const {
  Motion motion;
  motion.weight = weight;
  const AnimatorState& data = *state.data;
  // Layer times run on without limit, so they are brought into range here: 2.25 becomes 0.25 in a
  // looping state and 1 in one that does not loop.
  motion.normalizedTime = static_cast<float>(data.loop ? normalizedTime - std::floor(normalizedTime)
                                                       : std::clamp(normalizedTime, 0.0, 1.0));
  // Clips held by the state data take precedence; motion paths are loaded only if there are none.
  // A clip that fails to load keeps its null entry, so the indices that motionParameter selects do
  // not shift.
  if (!state.clipsResolved) {
    state.clipsResolved = true;
    state.clips = data.clips;
    if (state.clips.empty()) {
      for (const std::string& path : data.motions) {
        std::shared_ptr<const AnimationClip> clip = Resources::Load<AnimationClip>(path);
        if (!clip) Warn("motion:" + path, "state '" + data.name + "' shows the missing clip '" + path + "'");
        state.clips.push_back(std::move(clip));
      }
    }
  }
  if (state.clips.empty()) return motion;
  std::size_t index = 0;
  if (state.motionParameter >= 0) {
    const Parameter& p = parameters_[static_cast<std::size_t>(state.motionParameter)];
    const float value = p.type == ParameterType::Int ? static_cast<float>(p.intValue) : p.floatValue;
    const float last = static_cast<float>(state.clips.size() - 1);
    // Rounds and clamps the parameter to a clip index: with three clips 1.6 picks the last, as
    // does 7, and a value that is not finite picks the first.
    index = static_cast<std::size_t>(std::isfinite(value) ? std::clamp(std::round(value), 0.0f, last) : 0.0f);
  }
  // The pointer is borrowed from the state's clip list and may be null after a failed load.
  motion.clip = state.clips[index].get();
  return motion;
}

// Returns how many entries it filled: 0 for a bad or empty layer, 1 normally, 2 during a
// transition. Entries beyond that count are left untouched.
int Animator::GetLayerMotions(int layer, Motion (&motions)[2]) const {
  if (layer < 0 || layer >= LayerCount()) return 0;
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  if (l.current < 0) return 0;
  if (l.next < 0) {
    motions[0] = MotionOf(l.states[static_cast<std::size_t>(l.current)], l.time, 1.0f);
    return 1;
  }
  // After 0.125 of a 0.5 transition the share is 0.25, so the source weighs 0.75 and the
  // destination 0.25. The two weights sum to 1 and leave out the layer's weight.
  const double progress = l.transitionDuration > 0.0 ? l.transitionElapsed / l.transitionDuration : 1.0;
  const auto share = static_cast<float>(std::clamp(progress, 0.0, 1.0));
  motions[0] = MotionOf(l.states[static_cast<std::size_t>(l.current)], l.time, 1.0f - share);
  motions[1] = MotionOf(l.states[static_cast<std::size_t>(l.next)], l.nextTime, share);
  return 2;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  return Info(layer, l.current, l.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) return {};
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  return l.next >= 0 ? Info(layer, l.next, l.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < LayerCount() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

int Animator::LayerCount() const { return static_cast<int>(layers_.size()); }

std::string Animator::GetLayerName(int layer) const {
  return layer >= 0 && layer < LayerCount() ? layers_[static_cast<std::size_t>(layer)].name : std::string();
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  for (int i = 0; i < LayerCount(); ++i) {
    if (layers_[static_cast<std::size_t>(i)].name == layerName) return i;
  }
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < LayerCount() ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // The weight is stored unclamped and lasts until the next rebind.
  if (layer >= 0 && layer < LayerCount()) layers_[static_cast<std::size_t>(layer)].weight = weight;
}

// The pointers are borrowed from the states, so a rebind can leave them dangling.
std::vector<StateMachineBehaviour*> Animator::AllBehaviours() const {
  std::vector<StateMachineBehaviour*> all;
  for (const Layer& layer : layers_) {
    for (const State& state : layer.states) {
      for (const auto& behaviour : state.behaviours) all.push_back(behaviour.get());
    }
  }
  return all;
}

}  // namespace engine
