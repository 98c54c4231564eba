/*
 * Ties a template's lifetime to its prototype tree and supplies the inactive "[Templates]" object
 * that such trees hang under. That shared holder is also how an object is recognised as part of a
 * prototype.
 */
#include "engine/assets/Template.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

namespace {
ObjectRef<GameObject> holder;
}  // namespace

Template::Template(GameObject* root) : root_(root) {
  if (!root) return;
  // Walks with its own stack instead of recursion. A lone root has depth 1, a root with a
  // grandchild 3.
  std::vector<std::pair<Transform*, int>> pending{{root->GetTransform(), 1}};
  while (!pending.empty()) {
    const auto [transform, depth] = pending.back();
    pending.pop_back();
    depth_ = std::max(depth_, depth);
    for (int i = 0; i < transform->ChildCount(); ++i) pending.emplace_back(transform->GetChild(i), depth + 1);
  }
}

Template::~Template() {
  // Does nothing when the root has already gone or the engine is shut down.
  if (GameObject* root = root_.Get(); root && Engine::HasCurrent()) Object::Destroy(root);
}

Transform* Template::PrototypeParent() {
  if (!holder) {
    GameObject* created = GameObject::Create("[Templates]");
    created->SetActive(false);
    created->SetAssetStorage(true);
    Object::DontDestroyOnLoad(created);
    holder = created;
  }
  return holder->GetTransform();
}

bool Template::IsPrototypeHolder(const GameObject* object) { return object && object == holder.Get(); }

GameObject* Template::PrototypeRootOf(const GameObject* object) {
  GameObject* parent = holder.Get();
  if (!object || !parent) return nullptr;
  // Climbs until the parent is the holder; scene objects and the holder itself run out of parents
  // and give null.
  for (Transform* t = object->GetTransform(); t && t->Parent(); t = t->Parent()) {
    if (t->Parent() == parent->GetTransform()) return t->GetGameObject();
  }
  return nullptr;
}

}  // namespace engine
