#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourList.h"
#include "engine/core/Clock.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/FramePhase.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

class InputSystem;
class Platform;
class RandomService;

/// Identifies a frame hook for removal.
struct FrameHookToken {
  std::uint64_t id = 0;
};

/// One run of the engine: its objects, scenes, clock, routines, delayed calls, input and random service, and the
/// frame loop. One instance is current at a time (`Current()`); creating one makes it current, destroying it destroys
/// all its objects and restores the previous one. Tests create a fresh engine per test.
///
/// One frame (`Step`): input; the fixed steps that are due (FixedUpdate, physics, contacts, routines waiting for the
/// fixed step); Update; routines and due delayed calls; animation; LateUpdate; deferred destruction and scene loads;
/// layout and rendering; routines waiting for the end of the frame.
///
/// Update, LateUpdate and FixedUpdate walk lists of only the behaviours whose class overrides the hook (see
/// `Behaviour`), in creation order. A walk calls the behaviours listed when it began: one added during the walk waits
/// for the next, one destroyed or disabled during it is passed over.
class Engine {
 public:
  struct Settings {
    Ticks frameTicks = kTicksPerSecond / 60;
    Ticks fixedTicks = kTicksPerSecond / 50;
    std::uint64_t randomSeed = 0;
    /// The platform facade to install while this engine is current; null keeps the one installed.
    Platform* platform = nullptr;
  };

  Engine();
  explicit Engine(const Settings& settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The current engine. Calling engine functions with none is a programming error (it aborts with a message).
  static Engine& Current();
  static bool HasCurrent();

  /// One frame of the configured frame length.
  void Step();
  /// One frame of `deltaTicks` of driver time (what a real-time driver measured).
  void Step(Ticks deltaTicks);
  void RunFrames(int frames);
  /// Steps whole frames until at least `seconds` of unscaled time have passed.
  void RunSeconds(double seconds);
  /// Steps until `done` holds (checked before each frame) or `maxFrames` ran; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);

  /// Sends OnApplicationPause / OnApplicationFocus to every active and enabled behaviour.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  /// Sends OnApplicationQuit once; the driver stops stepping afterwards.
  void SendApplicationQuit();

  FrameHookToken AddFrameHook(FramePhase phase, std::function<void()> hook);
  void RemoveFrameHook(FrameHookToken token);
  /// True when something is registered for the phase (the render phase is empty in headless runs).
  bool HasFrameHooks(FramePhase phase) const;

  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  InputSystem& Input() { return *input_; }
  RandomService& Random() { return *random_; }
  RoutineScheduler& Routines() { return routines_; }
  DelayedCalls& Invokes() { return delayedCalls_; }

  /// Every live scene object (not asset objects), in creation order.
  std::vector<GameObject*> AllObjects() const;

  /// The first (or every) component of type `T` on live scene objects, in creation order.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& object : objects_) {
      if (!object || (!includeInactive && !object->ActiveInHierarchy()) || !object->IsSceneObject()) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (!object || (!includeInactive && !object->ActiveInHierarchy()) || !object->IsSceneObject()) continue;
      for (T* component : object->GetComponents<T>()) found.push_back(component);
    }
    return found;
  }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Object;
  friend class Transform;
  friend class AwakeBatch;
  friend class SceneManager;

  struct Scene {
    std::string name;
    std::function<void()> build;
  };
  /// A scene load or unload asked for by name, carried out at the end of the frame in the order asked.
  struct SceneRequest {
    enum class Kind { LoadSingle, LoadAdditive, Unload };
    int index = -1;
    std::string name;
    Kind kind = Kind::LoadSingle;
    std::shared_ptr<AsyncOperation> operation;
  };
  /// A scene loaded beside the others, with the root objects its builder made.
  struct AdditiveScene {
    std::string name;
    std::vector<ObjectRef<GameObject>> roots;
  };
  struct PendingDestroy {
    ObjectRef<Object> object;
    Ticks dueTicks;
  };

  // Objects.
  GameObject* AddObject(std::unique_ptr<GameObject> object);
  void RegisterBehaviour(Behaviour* behaviour);
  void RequestDestroy(Object* object, float delaySeconds);
  void DestroyNow(Object* object);
  void DestroyObjectTree(GameObject* object);
  void DestroyComponent(Component* component);
  /// Disables the behaviour, ends its routines and delayed calls, and sends `OnDestroy` if it was awake.
  void TearDownBehaviour(Behaviour* behaviour);
  /// Takes a torn-down behaviour off the update and start lists (its slots read null until compacted), in constant
  /// time unless it still waits for Start.
  void Unlist(Behaviour* behaviour);
  void RunDeferredDestroys();

  // Life cycle.
  void OnAttached(GameObject* object, Component* component);
  void ActivateTree(GameObject* object);
  void DeactivateTree(GameObject* object);
  void AwakeAndEnable(Behaviour* behaviour);
  void DisableBehaviour(Behaviour* behaviour);
  void CallStarts();
  void ForgetPendingStart(Behaviour* behaviour);
  bool InBatch() const { return batchDepth_ > 0; }
  void EndBatch();

  // Frame.
  void FixedStep();
  /// Calls `hook` on every started, enabled and active behaviour of `list`.
  void CallFrameHook(const BehaviourList& list, void (Behaviour::*hook)(), const char* name);
  void RunHooks(FramePhase phase);
  void LoadPendingScene();
  void ReplaceScene(int index);
  void RunSceneRequests();
  void CompactLists();

  Settings settings_;
  Engine* previous_ = nullptr;
  Clock clock_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<RandomService> random_;
  InputSystem* previousInput_ = nullptr;
  RandomService* previousRandom_ = nullptr;
  Platform* previousPlatform_ = nullptr;

  // Creation order; null slots are compacted after each frame. Each object knows its slot (`engineSlot_`).
  std::vector<std::unique_ptr<GameObject>> objects_;
  BehaviourList behaviours_{BehaviourListId::All};             // creation order; null slots likewise
  BehaviourList updaters_{BehaviourListId::Update};            // those that override Update, in creation order
  BehaviourList lateUpdaters_{BehaviourListId::LateUpdate};    // ... LateUpdate
  BehaviourList fixedUpdaters_{BehaviourListId::FixedUpdate};  // ... FixedUpdate
  std::vector<Behaviour*> pendingStarts_;                      // enabled, not started yet; null once destroyed
  std::vector<PendingDestroy> pendingDestroys_;
  RoutineScheduler routines_;
  DelayedCalls delayedCalls_;

  std::array<std::vector<std::pair<std::uint64_t, std::function<void()>>>, kFramePhaseCount> hooks_;
  std::uint64_t nextHookId_ = 1;

  std::map<int, Scene> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::vector<SceneRequest> sceneRequests_;
  std::vector<AdditiveScene> additiveScenes_;

  int batchDepth_ = 0;
  std::vector<ObjectRef<GameObject>> batchObjects_;
  bool quitSent_ = false;
  bool tearingDown_ = false;
  bool listsDirty_ = false;
};

}  // namespace engine
