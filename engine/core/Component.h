#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class FieldVisitor;
class GameObject;
class Transform;

/// Declares a component class's type name (used by templates, the type registry and logs). Put it first in the
/// class body; it leaves the access public.
#define ENGINE_TYPE(Type)                              \
 public:                                               \
  static constexpr std::string_view kTypeName = #Type; \
  std::string_view TypeName() const override { return kTypeName; }

/// A piece of a game object. Created by `GameObject::AddComponent`, owned by its object, destroyed with it.
class Component : public Object {
 public:
  /// The class's name as templates and logs write it.
  virtual std::string_view TypeName() const { return "Component"; }

  /// Lists the serialised fields once; the same description serves template loading, cloning and validation.
  virtual void Describe(FieldVisitor& visitor);

  /// Called after template loading or cloning has written the fields `Describe` lists, before any life-cycle hook,
  /// so a component can derive what it keeps from them.
  virtual void OnFieldsLoaded() {}

  GameObject* GetGameObject() const { return gameObject_; }
  Transform* GetTransform() const;

  /// Shorthands for the same calls on the owning object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  bool CompareTag(std::string_view tag) const;

 protected:
  Component() : Object(Kind::Component) {}
  /// For the component kinds the engine tells apart (behaviours, transforms).
  explicit Component(Kind kind) : Object(kind) {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
};

}  // namespace engine
