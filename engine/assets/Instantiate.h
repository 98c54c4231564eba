#pragma once

#include <type_traits>

#include "engine/assets/ObjectCloner.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Clones `original` (an object of the scene or a template's root) with its whole tree under `parent` (null: the
/// scene's root), keeping its local position, rotation and scale. The copy's root is named "<name>(Clone)". Every
/// reference inside the copy that pointed into the original now points to the matching copy. Awake and OnEnable of
/// the copy's active components run before this returns, object by object in creation order, once the whole tree
/// exists. Throws std::invalid_argument for a null original and std::logic_error when a component class is not in
/// the current type registry (nothing is created then).
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

/// As above, then places the copy at a world position and rotation.
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

/// Clones the template's tree.
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);

/// Clones the component's object and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, Transform* parent = nullptr);

namespace detail {
/// Clones and returns the copy of `original` (an object or component inside `root`'s tree).
Object* InstantiateAndFind(GameObject* root, const Object* original, Transform* parent);
}  // namespace detail

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, Transform* parent) {
  return static_cast<T*>(detail::InstantiateAndFind(original ? original->GetGameObject() : nullptr, original, parent));
}

}  // namespace engine
