#pragma once

#include "core/pooling/IPool.h"
#include "core/pooling/IPooled.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Corvane::Core::Pooling {
/// A pool of engine components. A component's object is switched off when the pool makes it and when the pool is
/// reset, and switched on when it is taken; a returned component keeps its object on until its user switches it
/// off. A pooled component whose object the engine destroyed (a scene load) is dropped, never handed out.
template <class T>
requires std::is_base_of_v<engine::Component, T>
class BehaviourPool final : public IPool {
 public:
  /// Makes a new component (usually by instantiating a template); the pool switches its object off.
  using Factory = std::function<T*()>;

  explicit BehaviourPool(Factory factory) : instanceHadnler(std::move(factory)) {}

  BehaviourPool(const BehaviourPool&) = delete;
  BehaviourPool& operator=(const BehaviourPool&) = delete;

  /// A free component, the last returned first (a new one when none is free), with its object switched on.
  T* Take() {
    for (;;) {
      if (instances.empty()) AddInstanceToPool();
      engine::ObjectRef<T> top = instances.back();
      instances.pop_back();
      T* component = top.Get();
      if (component == nullptr) continue;
      component->GetGameObject()->SetActive(true);
      activeObjects.push_back(top);
      return component;
    }
  }
  using IPool::Take;

  /// Pushes the component and removes it from the taken ones; its object stays as it is.
  void Return(T* component) {
    instances.emplace_back(component);
    auto found = std::find_if(activeObjects.begin(), activeObjects.end(),
                              [component](const engine::ObjectRef<T>& taken) { return taken.Get() == component; });
    if (found != activeObjects.end()) activeObjects.erase(found);
  }

  /// As Return for a component of this pool's type; any other item is ignored.
  void Return(IPooled* pooledObject) override {
    if (T* component = dynamic_cast<T*>(pooledObject)) Return(component);
  }

  /// Forgets the components taken so far (they are no longer listed as taken), then makes `capacity` new ones.
  /// Meant for right after the pool is made.
  void WarmUp(std::int32_t capacity) override {
    activeObjects = std::vector<engine::ObjectRef<T>>();
    if (capacity > 0) activeObjects.reserve(static_cast<std::size_t>(capacity));
    for (std::int32_t i = 0; i < capacity; ++i) AddInstanceToPool();
  }

  /// Returns, the last taken first, the taken components that are IPooled items; the others stay taken.
  void ReturnAll() override {
    for (std::size_t i = activeObjects.size(); i-- > 0;) {
      if (i >= activeObjects.size()) continue;
      if (auto* pooled = dynamic_cast<IPooled*>(activeObjects[i].Get())) pooled->ReturnToPool();
    }
  }

  /// Switches every taken component's object off and frees it, in the order taken.
  void Reset() {
    for (const auto& taken : activeObjects) {
      if (T* component = taken.Get()) {
        component->GetGameObject()->SetActive(false);
        instances.push_back(taken);
      }
    }
    activeObjects.clear();
  }

  /// Makes one component, switches its object off and pushes it.
  void AddInstanceToPool() {
    T* component = instanceHadnler ? instanceHadnler() : nullptr;
    if (component == nullptr) throw std::runtime_error("A pool's factory made no component");
    component->GetGameObject()->SetActive(false);
    instances.emplace_back(component);
  }

  std::size_t FreeCount() const { return instances.size(); }
  std::size_t ActiveCount() const { return activeObjects.size(); }

 private:
  PoolItem TakeItem() override {
    T* component = Take();
    return PoolItem{dynamic_cast<IPooled*>(component), component};
  }

  std::vector<engine::ObjectRef<T>> instances;
  Factory instanceHadnler;
  std::vector<engine::ObjectRef<T>> activeObjects;
};
}  // namespace Corvane::Core::Pooling
