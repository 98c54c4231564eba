#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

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
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  /// Adds an already built component (templates and the type registry create components by name).
  Component* AddComponent(std::unique_ptr<Component> component);

  /// The first component of type `T` (or derived from it), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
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

  GameObject() = default;
  static GameObject* CreateBare(std::string name);
  void AttachTransform(std::unique_ptr<Transform> transform, Transform* parent);
  void Attach(std::unique_ptr<Component> component);

  template <class F>
  void VisitHierarchy(bool includeInactive, F&& visit) const {
    VisitHierarchyImpl(includeInactive, [&](const GameObject& object) { return visit(object); });
  }
  // Depth-first; `visit` returns false to stop.
  bool VisitHierarchyImpl(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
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
