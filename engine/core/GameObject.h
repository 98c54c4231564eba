#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourHooks.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
/// Sets the hooks a behaviour is called for; only `MakeComponent` does.
struct BehaviourHooksAccess {
  static void Set(Behaviour& behaviour, BehaviourHooks hooks) { behaviour.hooks_ = hooks; }
};

/// One address per class: the key of the component lookups a game object remembers.
template <class T>
inline constexpr char kComponentTypeKey = 0;
}  // namespace detail

/// Builds a component of class `T` from `args` for `GameObject::AddComponent`, noting which hooks its class
/// overrides when it is a behaviour.
template <class T, class... Args>
requires std::is_base_of_v<Component, T> std::unique_ptr<T> MakeComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    detail::BehaviourHooksAccess::Set(*component, HooksOverriddenBy<T>());
  }
  return component;
}

/// An object in the scene: a name, tag and layer, an active flag, a transform and components. Owned by the engine;
/// created with `Create` (or by instantiating a template) and removed with `Object::Destroy`.
class GameObject final : public Object {
 public:
  /// Creates an active object at the origin, under `parent` when given, with a plain Transform.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  /// Creates an object whose transform is of type `T` (a Transform subclass, such as a rect transform).
  template <class T>
  requires std::is_base_of_v<Transform, T>
  static GameObject* Create(std::string name, Transform* parent = nullptr) {
    GameObject* object = CreateBare(std::move(name));
    object->AttachTransform(std::make_unique<T>(), parent);
    return object;
  }

  ~GameObject() override;

  Transform* GetTransform() const { return transform_; }

  /// Adds a component of type `T` built from `args`. On an active object its Awake and OnEnable run inside this
  /// call (unless an AwakeBatch is open).
  template <class T, class... Args>
  requires std::is_base_of_v<Component, T> T* AddComponent(Args&&... args) {
    auto component = MakeComponent<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  /// Adds an already built component (templates and the type registry create components by name).
  Component* AddComponent(std::unique_ptr<Component> component);

  /// The first component of type `T` (or derived from it, or implementing it), or null. The answer is remembered
  /// per type until the object's components change, so a repeated lookup costs a short scan of pointers.
  template <class T>
  T* GetComponent() const {
    const void* type = &detail::kComponentTypeKey<T>;
    for (const Lookup& lookup : lookups_) {
      if (lookup.type == type) return static_cast<T*>(lookup.found);
    }
    T* found = nullptr;
    for (const auto& component : components_) {
      if ((found = dynamic_cast<T*>(component.get()))) break;
    }
    lookups_.push_back({type, found});
    return found;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    return found;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  /// Searches this object, then its descendants depth-first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](const GameObject& object) {
      found = object.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    VisitHierarchy(includeInactive, [&](const GameObject& object) {
      for (T* component : object.GetComponents<T>()) found.push_back(component);
      return true;
    });
    return found;
  }
  /// Searches this object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->Parent()) {
      if (T* found = t->GetGameObject()->GetComponent<T>()) return found;
    }
    return nullptr;
  }

  /// Every component, the transform first, in the order they were added.
  std::vector<Component*> Components() const;

  /// The hooks that at least one behaviour of this object overrides.
  BehaviourHooks ListenedHooks() const {
    RefreshListeners();
    return listenedHooks_;
  }
  /// Calls `call(behaviour)` on each behaviour of this object whose class overrides `hook`, in component order, as
  /// they stood when the walk began: a behaviour destroyed by an earlier call is skipped, one added is not reached.
  /// Disabled behaviours are called too (contact messages reach them).
  template <class F>
  void ForEachListener(BehaviourHook hook, F&& call) const {
    RefreshListeners();
    if (!listenedHooks_.Has(hook)) return;
    ++listenerWalks_;
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (!listeners_[i].hooks.Has(hook)) continue;
      if (Behaviour* behaviour = listeners_[i].behaviour.Get()) call(*behaviour);
    }
    --listenerWalks_;
  }

  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active.
  bool ActiveInHierarchy() const;
  /// Activating runs Awake (first time) and OnEnable of the components of this object and of its active
  /// descendants; deactivating runs their OnDisable and stops their routines.
  void SetActive(bool active);

  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// 0 to 31.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  /// True when the object (its root) survives scene loads.
  bool IsPersistent() const;

  /// Marks this root as storage for asset objects (loaded templates): it and everything below it are not scene
  /// content, so `Find`, `FindObjectsOfType` (even with inactive objects) and `Engine::AllObjects` pass them over.
  void SetAssetStorage(bool storage) { assetStorage_ = storage; }
  /// False for objects under an asset storage root.
  bool IsSceneObject() const;

  /// The first active object with this name, or null.
  static GameObject* Find(std::string_view name);
  /// The first active object with this tag, or null.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Engine;
  friend class Object;
  friend class Transform;

  GameObject() : Object(Kind::GameObject) {}
  static GameObject* CreateBare(std::string name);
  void AttachTransform(std::unique_ptr<Transform> transform, Transform* parent);
  void Attach(std::unique_ptr<Component> component);
  /// Forgets the remembered lookups and listeners after a component was added or removed.
  void ComponentsChanged();
  /// Rebuilds the listeners when they are stale and no walk is under way.
  void RefreshListeners() const;

  template <class F>
  void VisitHierarchy(bool includeInactive, F&& visit) const {
    VisitHierarchyImpl(includeInactive, [&](const GameObject& object) { return visit(object); });
  }
  // Depth-first; `visit` returns false to stop.
  bool VisitHierarchyImpl(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

  struct Lookup {
    const void* type;
    void* found;  // a T* for the T of `type`, or null
  };
  struct Listener {
    ObjectRef<Behaviour> behaviour;
    BehaviourHooks hooks;
  };

  Transform* transform_ = nullptr;
  std::size_t engineSlot_ = 0;  // this object's entry in the engine's object list
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<Lookup> lookups_;
  // Behaviours that override a hook, in component order; kept while a walk is under way, rebuilt after it.
  mutable std::vector<Listener> listeners_;
  mutable BehaviourHooks listenedHooks_;
  mutable bool listenersStale_ = true;
  mutable int listenerWalks_ = 0;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool persistent_ = false;
  bool assetStorage_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
