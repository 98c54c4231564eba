#include "engine/assets/Template.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
ObjectRef<GameObject> holder;
}  // namespace

Template::~Template() {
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
  for (Transform* t = object->GetTransform(); t && t->Parent(); t = t->Parent()) {
    if (t->Parent() == parent->GetTransform()) return t->GetGameObject();
  }
  return nullptr;
}

}  // namespace engine
