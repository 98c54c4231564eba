#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/FieldType.h"
#include "engine/core/GameObject.h"

namespace engine {

class TypeRegistry;

/// Copies a tree of game objects: each object's name, tag, layer, active flag, transform (of the same class) and
/// components (made by the type registry), then every described field, with references into the original tree
/// remapped to the copies and references outside it kept. Fields a component does not describe get their
/// defaults. Once every field is copied, each copy's `OnFieldsLoaded` runs (unless the caller defers it). Creation
/// hooks are the caller's business (`Instantiate` batches them).
class ObjectCloner final : private FieldCopyContext {
 public:
  explicit ObjectCloner(const TypeRegistry& registry) : registry_(registry) {}

  /// The copy of `original` under `parent` (null: at the scene's root). Throws std::logic_error, before creating
  /// anything, when a component's class cannot be made by the registry.
  GameObject* Clone(GameObject* original, Transform* parent, bool notifyFieldsLoaded = true);

  /// The copy of an object or component of the last cloned tree, or null when it was not part of it.
  Object* CopyOf(const Object* original) const;

 private:
  Object* Map(Object* original) const override;
  void CheckCloneable(const GameObject* original) const;
  GameObject* CreateTree(GameObject* original, Transform* parent);
  void CopyFields();

  const TypeRegistry& registry_;
  std::unordered_map<const Object*, Object*> copies_;
  struct Copied {
    Component* original;
    Component* copy;
    bool isBehaviour;
  };
  std::vector<Copied> components_;
};

}  // namespace engine
