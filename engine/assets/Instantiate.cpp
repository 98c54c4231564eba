/*
 * Clones a tree while an AwakeBatch is open, so the copy is complete, renamed and, in the
 * positioned overload, placed before the batch closes and its hooks run. The other overloads all
 * end in InstantiateAndFind.
 */
#include "engine/assets/Instantiate.h"

#include <stdexcept>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/AwakeBatch.h"

namespace engine {

namespace detail {

Object* InstantiateAndFind(GameObject* root, const Object* original, Transform* parent) {
  if (!root) throw std::invalid_argument("the object to instantiate is null");
  ObjectCloner cloner(TypeRegistry::Current());
  Object* found = nullptr;
  {
    AwakeBatch batch;
    GameObject* copy = cloner.Clone(root, parent);
    copy->SetName(root->Name() + "(Clone)");
    found = cloner.CopyOf(original);
  }
  return found;
}

}  // namespace detail

GameObject* Instantiate(GameObject* original, Transform* parent) {
  return static_cast<GameObject*>(detail::InstantiateAndFind(original, original, parent));
}

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  if (!original) throw std::invalid_argument("the object to instantiate is null");
  ObjectCloner cloner(TypeRegistry::Current());
  GameObject* copy = nullptr;
  {
    AwakeBatch batch;
    copy = cloner.Clone(original, parent);
    copy->SetName(original->Name() + "(Clone)");
    // Replaces the local position and rotation copied from the original, still inside the batch,
    // so Awake already sees the final placement.
    copy->GetTransform()->SetPositionAndRotation(position, rotation);
  }
  return copy;
}

// A template whose Root() is null ends in the overload's std::invalid_argument.
GameObject* Instantiate(const Template& source, Transform* parent) { return Instantiate(source.Root(), parent); }

}  // namespace engine
