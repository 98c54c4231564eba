#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/AnimatorUpdateMode.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Plays an animator controller on its object: keeps the parameter values, runs each layer's state machine once per
/// frame in the engine's animation phase (after Update and the routines, before LateUpdate), tells the states'
/// behaviours when states are entered and left, and moves the object by the playing clip's root displacement when
/// root motion is on.
///
/// Timing: a state advances by frame time × state speed × its speed parameter × `Speed()` / clip length in
/// normalised time. `Play` switches at once, and the state stays at the given time through the next update (it
/// advances from the update after). A transition that fires starts its destination at its offset; with a duration
/// both states play until it has passed, then the source is left. At most one transition starts per layer per update.
/// Behaviour calls are made from the update: entry when a state is reached (by `Play`, a transition or the start),
/// exit when it is left, update on every later update while it plays.
///
/// Deactivating the object resets the animator: parameters to their defaults and every layer to its default state,
/// unless `SetKeepStateOnDisable(true)`.
class Animator : public Behaviour {
  ENGINE_TYPE(Animator)

  /// The hash used for state, parameter and tag names.
  static int StringToHash(std::string_view name);

  Animator();
  ~Animator() override;

  /// Plays `controller` from its start: parameters at their defaults, each layer in its default state. Null stops.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
  bool HasController() const { return controller_ != nullptr; }

  // Parameters. A name the controller lacks, or a value of the wrong kind, logs a warning (once per name) and
  // changes nothing; reads then return false or 0.
  void SetFloat(std::string_view name, float value);
  void SetFloat(int nameHash, float value);
  void SetFloat(const AnimatorName& name, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(int nameHash) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int nameHash, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int nameHash) const;
  void SetBool(std::string_view name, bool value);
  void SetBool(int nameHash, bool value);
  void SetBool(const AnimatorName& name, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int nameHash) const;
  bool GetBool(const AnimatorName& name) const;
  /// Sets a trigger; it stays set until a transition fires on it or `ResetTrigger`.
  void SetTrigger(std::string_view name);
  void SetTrigger(int nameHash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int nameHash);
  bool HasParameter(std::string_view name) const;

  /// Switches `layer` (-1: the first layer that has the state) to the state named `stateName` at `normalizedTime`.
  /// Negative infinity keeps a state that is already playing where it is and starts another from 0. A transition in
  /// progress is dropped. An unknown state logs a warning (once per name) and changes nothing.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
  /// As above by the state's name hash or "Layer.State" hash.
  void Play(int stateHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());

  /// A clip a layer shows: how far through one pass it is (wrapped for a looping state, clamped to [0, 1] otherwise)
  /// and its share of the layer's pose. A null clip is a state without motions: it shows the rest pose.
  struct Motion {
    const AnimationClip* clip = nullptr;
    float normalizedTime = 0.0f;
    float weight = 0.0f;
  };
  /// The motions `layer` shows after the last update: its current state's and, during a transition, its
  /// destination's, weighted by how much of the transition time has passed (the shares add up to 1). Returns how many
  /// were written: 0 for a layer that plays nothing, else 1 or 2. A state's clips are loaded on its first call (a
  /// missing one warns once and shows the rest pose).
  int GetLayerMotions(int layer, Motion (&motions)[2]) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The destination of the transition in progress; an empty info when there is none.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  int LayerCount() const;
  std::string GetLayerName(int layer) const;
  /// -1 for an unknown name.
  int GetLayerIndex(std::string_view layerName) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  /// Multiplies every state's speed; 0 holds the animation.
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  bool UsesUnscaledTime() const { return updateMode_ == AnimatorUpdateMode::UnscaledTime; }
  bool KeepStateOnDisable() const { return keepStateOnDisable_; }
  void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

  /// With root motion on, each update moves the object by the playing clips' root displacement (weighted by layer),
  /// turned into world axes by the object's rotation.
  bool ApplyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
  /// The world displacement of the last update, whether or not it was applied.
  Vector3 DeltaPosition() const { return deltaPosition_; }
  /// Code that takes over root motion: called after every update in place of the built-in move (it may call
  /// `ApplyBuiltinRootMotion`). An empty function gives the move back to the animator.
  void SetAnimatorMoveHandler(std::function<void()> handler) { moveHandler_ = std::move(handler); }
  /// Moves the object by `DeltaPosition()`.
  void ApplyBuiltinRootMotion();

  /// The behaviours of type `T` made for this animator's states.
  template <class T>
  T* GetBehaviour() const {
    for (StateMachineBehaviour* behaviour : AllBehaviours()) {
      if (auto* found = dynamic_cast<T*>(behaviour)) return found;
    }
    return nullptr;
  }
  std::vector<StateMachineBehaviour*> AllBehaviours() const;

  /// Moves the state machines on by `deltaTime` seconds and raises the behaviour calls due. The animation phase calls
  /// it every frame for every active and enabled animator; call it directly to move a disabled one.
  void Advance(float deltaTime);

  void Describe(FieldVisitor& visitor) override;
  void OnFieldsLoaded() override;
  void Awake() override;
  void OnEnable() override;

 private:
  struct Condition;
  struct Transition;
  struct State;
  struct Layer;
  struct Parameter;
  struct Notice;

  void Rebind();
  void IndexParameters();
  /// The index of the first parameter whose name has `hash`, or -1.
  int ParameterIndexOf(int hash) const;
  Parameter* FindParameter(int hash, std::string_view name, AnimatorControllerParameterType wanted) const;
  void Warn(std::string_view name, const std::string& message) const;
  bool ConditionsHold(const Transition& transition) const;
  void ConsumeTriggers(const Transition& transition);
  void AdvanceLayer(int layerIndex, double deltaTime);
  const Transition* FindTransition(const Layer& layer, double previousTime) const;
  void StartTransition(int layerIndex, const Transition& transition);
  void PlayState(int layerIndex, int stateIndex, float normalizedTime);
  AnimatorStateInfo Info(int layerIndex, int stateIndex, double normalizedTime) const;
  Vector3 RootDisplacement(const State& state, double from, double to) const;
  Motion MotionOf(const State& state, double normalizedTime, float weight) const;
  double StepOf(const State& state, double deltaTime) const;
  void Notify(int kind, int layerIndex, int stateIndex);
  void FlushNotices();

  std::shared_ptr<const AnimatorController> controller_;
  /// The same controller as the described field (templates name it by resource path).
  std::shared_ptr<AnimatorController> controllerAsset_;
  std::vector<Parameter> parameters_;
  /// Open-addressed by name hash (a power of two in size, never full): indices into `parameters_`, -1 for a free
  /// slot. A hash shared by several parameters leads to the first of them.
  std::vector<int> parameterSlots_;
  std::vector<Layer> layers_;
  std::vector<Notice> notices_;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable_ = false;
  bool applyRootMotion_ = false;
  bool enabledBefore_ = false;
  std::uint64_t generation_ = 0;  ///< counts rebinds, so calls into behaviours notice one
  Vector3 deltaPosition_ = Vector3::zero;
  std::function<void()> moveHandler_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
