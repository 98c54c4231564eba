/*
 * Drives the frames and owns the objects, turning changes of activity into life-cycle hooks. A
 * behaviour enters through OnAttached and gets Awake and OnEnable once its object is active, or at
 * EndBatch while a batch is open. It then waits in pendingStarts_ for Start, which must have been
 * called before the frame hooks reach it. Destruction requested during a frame waits for
 * RunDeferredDestroys. Destroyed objects leave null slots, which CompactLists closes at the end of
 * the frame, so indices into the lists hold until then.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/SafeCall.h"
#include "engine/diagnostics/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/random/Random.h"
#include "engine/random/RandomService.h"

namespace engine {

namespace {
// Not owned: each engine keeps the one it displaced in previous_, so nested engines form a chain
// that has to be unwound in reverse order of creation.
Engine* current = nullptr;

// Calls one life-cycle hook of a behaviour, contained, naming the behaviour in the log if it throws.
template <class F>
void CallHook(Behaviour* behaviour, const char* hook, F&& call) {
  try {
    std::forward<F>(call)();
  } catch (...) {
    detail::LogContainedException(fmt::format("{}.{} of '{}'", behaviour->TypeName(), hook, behaviour->Name()),
                                  std::current_exception());
  }
}
}  // namespace

Engine::Engine() : Engine(Settings{}) {}

Engine::Engine(const Settings& settings)
    : settings_(settings), input_(std::make_unique<InputSystem>()), random_(std::make_unique<RandomService>()) {
  clock_.frameTicks = settings.frameTicks;
  clock_.fixedTicks = settings.fixedTicks;
  random_->Seed(settings.randomSeed);
  previous_ = current;
  current = this;
  previousInput_ = &engine::Input::Current();
  previousRandom_ = &engine::Random::Current();
  engine::Input::SetCurrent(input_.get());
  engine::Random::SetCurrent(random_.get());
  // previousPlatform_ stays null when no platform is installed here, which tells the destructor to
  // leave the platform alone.
  if (settings.platform) {
    previousPlatform_ = &Application::GetPlatform();
    Application::SetPlatform(settings.platform);
  }
}

Engine::~Engine() {
  tearingDown_ = true;
  // By index: an OnDestroy may still create objects, which are destroyed in turn.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* object = objects_[i].get();
    // Only roots are started from, as DestroyObjectTree takes the children along.
    if (object && !object->GetTransform()->Parent()) DestroyObjectTree(object);
  }
  // Cleared after the OnDestroy hooks, so whatever those scheduled is dropped as well.
  routines_.Clear();
  delayedCalls_.Clear();
  objects_.clear();
  // Put back last: the hooks above still need this engine, its input and its random service to be
  // the current ones.
  engine::Input::SetCurrent(previousInput_);
  engine::Random::SetCurrent(previousRandom_);
  if (previousPlatform_) Application::SetPlatform(previousPlatform_);
  current = previous_;
}

Engine& Engine::Current() {
  if (!current) {
    std::fputs("engine: no engine is running; create an engine::Engine first\n", stderr);
    std::abort();
  }
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

// ---------------------------------------------------------------------------------------------------------------
// The frame

void Engine::Step() { Step(clock_.frameTicks); }

void Engine::Step(Ticks deltaTicks) {
  deltaTicks = std::max<Ticks>(deltaTicks, 0);
  ++clock_.frameCount;
  input_->BeginFrame();

  // Real time takes the whole delta, while the other clocks take at most the maximum. With a
  // maximum of 100, a delta of 250 and a time scale of 0.5, real time gains 250 ticks, unscaled
  // time 100 and scaled time 50.
  const Ticks unscaled = std::min(deltaTicks, clock_.maximumDeltaTicks);
  clock_.realTicks += deltaTicks;
  clock_.unscaledDeltaTicks = unscaled;
  clock_.unscaledTicks += unscaled;
  clock_.deltaTicks = static_cast<Ticks>(std::llround(static_cast<double>(unscaled) * clock_.timeScale));
  // The fixed clock then catches up with scaled time in whole steps and the remainder carries
  // over. With steps of 20, a fixed clock at 40 and scaled time at 75, one step runs to 60; the
  // next would end at 80, so 15 ticks are left for a later frame. A time scale of zero runs no
  // fixed step.
  clock_.scaledTicks += clock_.deltaTicks;

  while (clock_.timeScale > 0.0f && clock_.fixedClockTicks + clock_.fixedTicks <= clock_.scaledTicks) FixedStep();

  // Fixed steps call this too, but a frame may have none, and CallFrameHook passes over behaviours
  // that have not started.
  CallStarts();
  CallFrameHook(updaters_, &Behaviour::Update, "Update");

  routines_.ResumeFrameWaits();
  delayedCalls_.FireDue(clock_.scaledTicks);
  RunHooks(FramePhase::Animation);

  CallFrameHook(lateUpdaters_, &Behaviour::LateUpdate, "LateUpdate");

  // Objects destroyed during the hooks stay usable through LateUpdate, and are gone before layout
  // and rendering.
  RunDeferredDestroys();
  LoadPendingScene();
  RunHooks(FramePhase::Layout);
  RunHooks(FramePhase::Render);
  routines_.ResumeEndOfFrameWaits();
  // Must come after everything that holds indices into the object and behaviour lists.
  CompactLists();
}

void Engine::FixedStep() {
  // Advanced first: the loop in Step ends only because each step moves this clock.
  clock_.fixedClockTicks += clock_.fixedTicks;
  clock_.inFixedStep = true;
  CallStarts();
  CallFrameHook(fixedUpdaters_, &Behaviour::FixedUpdate, "FixedUpdate");
  RunHooks(FramePhase::Physics);
  routines_.ResumeFixedStepWaits();
  clock_.inFixedStep = false;
}

void Engine::CallFrameHook(const BehaviourList& list, void (Behaviour::*hook)(), const char* name) {
  // By index over the length at the start: the list may grow during the walk, and destroyed entries read null.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Read from the list on each turn, because an earlier hook in this walk may have emptied the
    // slot.
    Behaviour* behaviour = list[i];
    if (behaviour && behaviour->startCalled_ && behaviour->enableCalled_) {
      CallHook(behaviour, name, [behaviour, hook] { (behaviour->*hook)(); });
    }
  }
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void Engine::RunSeconds(double seconds) {
  // Whole frames only: 25 ticks asked for with frames of 10 runs three frames and ends at 30.
  const Ticks until = clock_.unscaledTicks + SecondsToTicks(seconds);
  while (clock_.unscaledTicks < until) Step();
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  // Checked once more, so a condition met by the last frame counts, and `maxFrames` of 0 still
  // tests it once.
  return done();
}

void Engine::CallStarts() {
  // Only behaviours enabled since the last pass wait here. Each round runs in creation order; behaviours enabled by a
  // Start join the next round of the same pass.
  while (!pendingStarts_.empty()) {
    std::vector<Behaviour*> round = std::move(pendingStarts_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before Start
    // hooks queue more behaviours into it.
    pendingStarts_.clear();
    // Entries nulled by ForgetPendingStart sort to the front as id 0 and are skipped below.
    std::stable_sort(round.begin(), round.end(), [](const Behaviour* a, const Behaviour* b) {
      return (a ? a->GetInstanceID() : 0) < (b ? b->GetInstanceID() : 0);
    });
    for (Behaviour* behaviour : round) {
      if (!behaviour) continue;
      behaviour->startQueued_ = false;
      if (behaviour->startCalled_ || !behaviour->enableCalled_) continue;  // queued again when next enabled
      // Set before the call, so Start runs at most once even if it throws or switches the
      // behaviour off and on again.
      behaviour->startCalled_ = true;
      CallHook(behaviour, "Start", [behaviour] { behaviour->Start(); });
    }
  }
}

void Engine::ForgetPendingStart(Behaviour* behaviour) {
  if (!behaviour->startQueued_) return;
  // The entry is overwritten, not erased, and the flag above spares the search for behaviours that
  // are not queued.
  std::replace(pendingStarts_.begin(), pendingStarts_.end(), behaviour, static_cast<Behaviour*>(nullptr));
}

FrameHookToken Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  // Ids begin at 1, so a default-constructed token, with id 0, matches no hook.
  const std::uint64_t id = nextHookId_++;
  hooks_[static_cast<std::size_t>(phase)].emplace_back(id, std::move(hook));
  return {id};
}

void Engine::RemoveFrameHook(FrameHookToken token) {
  // The token does not say which phase it belongs to, so every phase is searched.
  for (auto& list : hooks_) {
    for (auto& [id, hook] : list) {
      if (id == token.id) hook = nullptr;  // removed after the walk, so a hook may remove itself
    }
  }
}

bool Engine::HasFrameHooks(FramePhase phase) const {
  for (const auto& [id, hook] : hooks_[static_cast<std::size_t>(phase)]) {
    if (hook) return true;
  }
  return false;
}

void Engine::RunHooks(FramePhase phase) {
  auto& list = hooks_[static_cast<std::size_t>(phase)];
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (list[i].second) SafeCall("frame hook", [&] { list[i].second(); });
  }
  // Drops the entries that RemoveFrameHook emptied; until then HasFrameHooks already counts them
  // as absent.
  std::erase_if(list, [](const auto& entry) { return !entry.second; });
}

// ---------------------------------------------------------------------------------------------------------------
// Application events

void Engine::SendApplicationPause(bool paused) {
  // The size is read again on every turn, so unlike in CallFrameHook, behaviours added by a
  // handler are reached in the same walk. Start is not required here, only being enabled.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (behaviour && behaviour->enableCalled_) {
      CallHook(behaviour, "OnApplicationPause", [&] { behaviour->OnApplicationPause(paused); });
    }
  }
}

void Engine::SendApplicationFocus(bool focused) {
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (behaviour && behaviour->enableCalled_) {
      CallHook(behaviour, "OnApplicationFocus", [&] { behaviour->OnApplicationFocus(focused); });
    }
  }
}

void Engine::SendApplicationQuit() {
  if (quitSent_) return;
  // Set before the walk, so a handler that asks to quit again does not start a second one.
  quitSent_ = true;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (behaviour && behaviour->enableCalled_) {
      CallHook(behaviour, "OnApplicationQuit", [&] { behaviour->OnApplicationQuit(); });
    }
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Objects

std::vector<GameObject*> Engine::AllObjects() const {
  std::vector<GameObject*> all;
  all.reserve(objects_.size());
  for (const auto& object : objects_) {
    // Slots of objects destroyed since the last compaction are null. The result is a snapshot, so
    // objects made afterwards are not in it.
    if (object && object->IsSceneObject()) all.push_back(object.get());
  }
  return all;
}

GameObject* Engine::AddObject(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  // The index the object is about to take; DestroyObjectTree uses it to free the object without a
  // search.
  raw->engineSlot_ = objects_.size();
  objects_.push_back(std::move(object));
  if (InBatch()) batchObjects_.emplace_back(raw);
  return raw;
}

void Engine::RegisterBehaviour(Behaviour* behaviour) {
  // Every behaviour goes here, whatever it overrides, because the application events walk this
  // list.
  behaviours_.Add(behaviour);
  const BehaviourHooks hooks = behaviour->OverriddenHooks();
  if (hooks.Has(BehaviourHook::Update)) updaters_.Add(behaviour);
  if (hooks.Has(BehaviourHook::LateUpdate)) lateUpdaters_.Add(behaviour);
  if (hooks.Has(BehaviourHook::FixedUpdate)) fixedUpdaters_.Add(behaviour);
}

void Engine::OnAttached(GameObject* object, Component* component) {
  component->gameObject_ = object;
  auto* behaviour = AsBehaviour(component);
  if (!behaviour) return;
  RegisterBehaviour(behaviour);
  // A behaviour on an inactive object is registered but gets no hook yet; ActivateTree wakes it
  // later.
  if (!object->ActiveInHierarchy()) return;
  if (InBatch()) {
    // Only noted: Awake waits until the batch ends, when the other objects of the batch exist too.
    batchObjects_.emplace_back(object);
  } else {
    AwakeAndEnable(behaviour);
  }
}

void Engine::AwakeAndEnable(Behaviour* behaviour) {
  // Awake does not depend on `enabled_`: a disabled behaviour on an active object is still woken,
  // once in its life.
  if (!behaviour->awakeCalled_) {
    behaviour->awakeCalled_ = true;
    CallHook(behaviour, "Awake", [behaviour] { behaviour->Awake(); });
  }
  GameObject* object = behaviour->GetGameObject();
  // Tested after Awake, which may have disabled the behaviour, requested its destruction or
  // deactivated the object.
  if (behaviour->enabled_ && !behaviour->enableCalled_ && !behaviour->IsDestroyRequested() &&
      object->ActiveInHierarchy()) {
    behaviour->enableCalled_ = true;
    // A behaviour disabled before its Start keeps its place in the queue, so enabling it again
    // must not add a second entry.
    if (!behaviour->startCalled_ && !behaviour->startQueued_) {
      behaviour->startQueued_ = true;
      pendingStarts_.push_back(behaviour);
    }
    CallHook(behaviour, "OnEnable", [behaviour] { behaviour->OnEnable(); });
  }
}

void Engine::DisableBehaviour(Behaviour* behaviour) {
  if (!behaviour->enableCalled_) return;
  // Cleared before the hook, so each OnEnable is matched by one OnDisable even if the hook
  // disables again. A waiting Start stays queued, and CallStarts discards it if the behaviour is
  // still disabled then.
  behaviour->enableCalled_ = false;
  CallHook(behaviour, "OnDisable", [behaviour] { behaviour->OnDisable(); });
}

void Engine::ActivateTree(GameObject* object) {
  if (InBatch()) {
    batchObjects_.emplace_back(object);
    // The children are noted as well, since EndBatch visits just the objects in its list and does
    // not descend.
    for (int i = 0; i < object->GetTransform()->ChildCount(); ++i) {
      GameObject* child = object->GetTransform()->GetChild(i)->GetGameObject();
      if (child->ActiveSelf()) ActivateTree(child);
    }
    return;
  }
  // A hook may destroy the object, so the handle is tested before each further use of it.
  ObjectRef<GameObject> guard(object);
  // By index, as a hook may add components. Those are woken by OnAttached, and reaching them again
  // here does nothing because their flags are set.
  for (std::size_t i = 0; i < object->components_.size(); ++i) {
    if (!guard || !object->ActiveInHierarchy()) return;
    if (auto* behaviour = AsBehaviour(object->components_[i].get())) AwakeAndEnable(behaviour);
  }
  // Copied as handles, because the hooks of one child may destroy, reparent or add others.
  std::vector<ObjectRef<GameObject>> children;
  for (int i = 0; i < object->GetTransform()->ChildCount(); ++i) {
    children.emplace_back(object->GetTransform()->GetChild(i)->GetGameObject());
  }
  for (auto& child : children) {
    if (!guard || !object->ActiveInHierarchy()) return;
    // A child that was destroyed, switched off or moved to another parent in the meantime is left
    // out.
    if (child && child->ActiveSelf() && child->GetTransform()->Parent() == object->GetTransform()) {
      ActivateTree(child.Get());
    }
  }
}

void Engine::DeactivateTree(GameObject* object) {
  for (std::size_t i = 0; i < object->components_.size(); ++i) {
    if (auto* behaviour = AsBehaviour(object->components_[i].get())) {
      DisableBehaviour(behaviour);
      // Deactivating an object ends its routines even for behaviours already disabled, whereas
      // DisableBehaviour alone leaves them running. Delayed calls are kept; only TearDownBehaviour
      // cancels those.
      routines_.StopAll(behaviour);
    }
  }
  std::vector<ObjectRef<GameObject>> children;
  for (int i = 0; i < object->GetTransform()->ChildCount(); ++i) {
    children.emplace_back(object->GetTransform()->GetChild(i)->GetGameObject());
  }
  for (auto& child : children) {
    // A child switched off by itself was inactive already, so its subtree has nothing to disable.
    if (child && child->ActiveSelf()) DeactivateTree(child.Get());
  }
}

void Engine::EndBatch() {
  std::vector<ObjectRef<GameObject>> pending = std::move(batchObjects_);
  // Emptied before any hook runs, so a batch opened by a hook collects into a fresh list.
  batchObjects_.clear();
  // Sorting gives creation order and brings duplicates together, since an object is noted when
  // made and again for each behaviour attached while active. Ids 7, 3, 7 and a dead handle become
  // dead, 3, 7, 7; the dead one and the second 7 are skipped.
  std::stable_sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
    const InstanceId ia = a ? a->GetInstanceID() : 0;
    const InstanceId ib = b ? b->GetInstanceID() : 0;
    return ia < ib;
  });
  GameObject* last = nullptr;
  for (auto& ref : pending) {
    GameObject* object = ref.Get();
    if (!object || object == last) continue;
    last = object;
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
      if (!ref || !object->ActiveInHierarchy()) break;
      if (auto* behaviour = AsBehaviour(object->components_[i].get())) AwakeAndEnable(behaviour);
    }
  }
}

void Engine::RequestDestroy(Object* object, float delaySeconds) {
  // Without a delay the object is marked at once and repeated requests are ignored. With a delay
  // it stays unmarked until it is destroyed, so several requests may be pending and the earliest
  // due one takes effect.
  if (delaySeconds <= 0.0f) {
    if (object->destroyRequested_) return;
    object->destroyRequested_ = true;
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
      // The mark keeps AwakeAndEnable from enabling these behaviours before the destruction is
      // carried out.
      for (Component* component : gameObject->Components()) component->destroyRequested_ = true;
    }
  }
  // Due times are in scaled time, so a time scale of zero holds delayed destructions back.
  pendingDestroys_.push_back({ObjectRef<Object>(object), clock_.scaledTicks + SecondsToTicks(delaySeconds)});
}

void Engine::RunDeferredDestroys() {
  // A destruction may request more (an OnDestroy destroying another object): keep going until none is due.
  for (int round = 0; round < 64 && !pendingDestroys_.empty(); ++round) {
    // After 64 rounds the remaining requests wait for the next frame, so a chain of OnDestroy
    // hooks cannot hold this one forever.
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& pending : pendingDestroys_) {
      (pending.dueTicks <= clock_.scaledTicks ? due : later).push_back(std::move(pending));
    }
    // Put back before destroying anything, because the hooks append their own requests to this
    // list.
    pendingDestroys_ = std::move(later);
    if (due.empty()) return;
    for (auto& pending : due) {
      // Null when an earlier entry already took this object along, for example as a child of its
      // tree.
      if (Object* object = pending.object.Get()) DestroyNow(object);
    }
  }
}

void Engine::DestroyNow(Object* object) {
  // Transform has to be tested before Component, being one itself.
  if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
    DestroyObjectTree(gameObject);
  } else if (auto* transform = dynamic_cast<Transform*>(object)) {
    Log::Error("Destroying the transform component is not permitted; destroy the game object '{}' instead.",
               transform->Name());
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    DestroyComponent(component);
  }
}

void Engine::DestroyObjectTree(GameObject* root) {
  if (!root->Liveness()->alive) return;
  // Collect the tree first: the hooks below may reparent or destroy.
  std::vector<ObjectRef<GameObject>> tree;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* object = stack.back();
    stack.pop_back();
    tree.emplace_back(object);
    Transform* transform = object->GetTransform();
    // Pushed last to first so that the first child is popped first. A root with children A and B,
    // where A has child C, is listed as root, A, C, B.
    for (int i = transform->ChildCount() - 1; i >= 0; --i) stack.push_back(transform->GetChild(i)->GetGameObject());
  }
  // Every hook in the tree runs before any of its objects is freed, so an OnDestroy can still
  // reach its parents, children and siblings.
  for (auto& ref : tree) {
    if (GameObject* object = ref.Get()) {
      object->destroyRequested_ = true;
      for (std::size_t i = 0; i < object->components_.size(); ++i) {
        if (auto* behaviour = AsBehaviour(object->components_[i].get())) TearDownBehaviour(behaviour);
      }
    }
  }
  if (Transform* parent = root->GetTransform()->Parent()) {
    root->GetTransform()->DetachFromParent();
    parent->OnChildrenChanged();
  }
  // Children first, so no transform outlives its parent's bookkeeping.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* object = it->Get();
    if (!object) continue;
    for (auto& component : object->components_) {
      component->liveness_->alive = false;
      // Must precede the release below, or the update and start lists would keep pointers to freed
      // behaviours.
      if (auto* behaviour = AsBehaviour(component.get())) Unlist(behaviour);
    }
    object->liveness_->alive = false;
    // Frees the object but keeps its slot, so the slot numbers of the others stay right until
    // CompactLists.
    objects_[object->engineSlot_].reset();
  }
  listsDirty_ = true;
}

void Engine::TearDownBehaviour(Behaviour* behaviour) {
  // Marked first, so that a hook below cannot get the behaviour enabled again through
  // AwakeAndEnable.
  behaviour->destroyRequested_ = true;
  DisableBehaviour(behaviour);
  routines_.StopAll(behaviour);
  delayedCalls_.CancelAll(behaviour);
  // A behaviour that was never woken, such as one on an object that was never active, gets no
  // OnDestroy.
  if (behaviour->awakeCalled_) CallHook(behaviour, "OnDestroy", [behaviour] { behaviour->OnDestroy(); });
}

void Engine::Unlist(Behaviour* behaviour) {
  behaviours_.Remove(behaviour);
  updaters_.Remove(behaviour);
  lateUpdaters_.Remove(behaviour);
  fixedUpdaters_.Remove(behaviour);
  ForgetPendingStart(behaviour);
}

void Engine::DestroyComponent(Component* component) {
  if (!component->liveness_->alive) return;
  GameObject* object = component->GetGameObject();
  if (auto* behaviour = AsBehaviour(component)) {
    TearDownBehaviour(behaviour);
    Unlist(behaviour);
  }
  component->liveness_->alive = false;
  auto& components = object->components_;
  // Erasing the owning pointer frees the component, so its hooks, lists and liveness are dealt
  // with beforehand.
  components.erase(std::remove_if(components.begin(), components.end(),
                                  [component](const auto& owned) { return owned.get() == component; }),
                   components.end());
  object->ComponentsChanged();
  listsDirty_ = true;
}

void Engine::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  behaviours_.Compact();
  updaters_.Compact();
  lateUpdaters_.Compact();
  fixedUpdaters_.Compact();
  std::erase_if(objects_, [](const auto& object) { return !object; });
  // Closing gaps moves objects down: A, null, B becomes A, B, and B's slot goes from 2 to 1. With
  // the old number, destroying B later would hit the wrong slot.
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->engineSlot_ = i;
}

// ---------------------------------------------------------------------------------------------------------------
// Scenes

void Engine::LoadPendingScene() {
  // Reset to -1 before the builder runs, so a scene requested by the builder is kept for the next
  // frame.
  if (pendingScene_ >= 0) ReplaceScene(std::exchange(pendingScene_, -1));
  RunSceneRequests();
}

void Engine::ReplaceScene(int index) {
  // Gathered first, because destroying runs hooks that may add to `objects_` during a walk.
  std::vector<GameObject*> roots;
  for (auto& object : objects_) {
    if (object && !object->GetTransform()->Parent() && !object->persistent_) roots.push_back(object.get());
  }
  for (GameObject* root : roots) DestroyObjectTree(root);
  additiveScenes_.clear();
  // Set before building, so the builder already sees its own scene as the active one.
  activeScene_ = index;
  const Scene& scene = scenes_.at(index);
  SafeCall("scene build", [&] { scene.build(); });
}

void Engine::RunSceneRequests() {
  // A builder or a completion callback may ask for more: those wait for the next frame.
  std::vector<SceneRequest> requests = std::move(sceneRequests_);
  sceneRequests_.clear();
  for (SceneRequest& request : requests) {
    switch (request.kind) {
      case SceneRequest::Kind::LoadSingle:
        ReplaceScene(request.index);
        break;
      case SceneRequest::Kind::LoadAdditive: {
        // New objects are only appended until the frame's compaction, so those from this index on
        // came with the builder. With 10 slots before and 3 objects made, slots 10 to 12 are
        // examined.
        const std::size_t firstNew = objects_.size();
        const Scene& scene = scenes_.at(request.index);
        SafeCall("scene build", [&] { scene.build(); });
        AdditiveScene loaded{request.name, {}};
        for (std::size_t i = firstNew; i < objects_.size(); ++i) {
          GameObject* object = objects_[i].get();
          // Persistent roots are not recorded, so unloading the scene leaves them alone.
          if (object && object->Liveness()->alive && !object->GetTransform()->Parent() && !object->persistent_ &&
              object->IsSceneObject())
            loaded.roots.emplace_back(object);
        }
        additiveScenes_.push_back(std::move(loaded));
        break;
      }
      case SceneRequest::Kind::Unload: {
        // If a name was loaded twice, the one loaded first is unloaded.
        const auto found = std::find_if(additiveScenes_.begin(), additiveScenes_.end(),
                                        [&](const AdditiveScene& scene) { return scene.name == request.name; });
        // Leaves only the switch: the operation is still completed when no such scene is loaded.
        if (found == additiveScenes_.end()) break;
        const std::vector<ObjectRef<GameObject>> roots = std::move(found->roots);
        additiveScenes_.erase(found);
        for (const ObjectRef<GameObject>& root : roots) {
          GameObject* object = root.Get();
          // Tested again, as a root may have been given a parent or made persistent since loading;
          // such an object outlives its scene.
          if (object && !object->GetTransform()->Parent() && !object->persistent_) DestroyObjectTree(object);
        }
        break;
      }
    }
    SafeCall("scene operation", [&] { request.operation->Complete(); });
  }
}

}  // namespace engine
