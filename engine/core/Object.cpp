/*
 * Gives each object its unique id and liveness flag, resolves component names through the owning
 * game object, and hands destruction to the current engine.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::atomic<InstanceId> nextInstanceId{1};
}

Object::Object(Kind kind)
    : instanceId_(nextInstanceId.fetch_add(1)), kind_(kind), liveness_(std::make_shared<detail::Liveness>()) {}

// Weak handles share this flag and may outlive the object, so clearing it is what makes them read
// null.
Object::~Object() { liveness_->alive = false; }

const std::string& Object::Name() const {
  if (IsComponentKind()) {
    if (const GameObject* owner = static_cast<const Component*>(this)->GetGameObject()) return owner->Name();
  }
  // Reached by a game object, or by a component that has no owner.
  return name_;
}

void Object::SetName(std::string name) {
  if (IsComponentKind()) {
    if (GameObject* owner = static_cast<Component*>(this)->GetGameObject()) {
      owner->SetName(std::move(name));
      return;
    }
  }
  name_ = std::move(name);
}

void Object::Destroy(Object* object, float delaySeconds) {
  if (object) Engine::Current().RequestDestroy(object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
  if (object) Engine::Current().DestroyNow(object);
}

void Object::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The flag is set on the root, so passing a child preserves the whole hierarchy it belongs to.
  object->GetTransform()->Root()->GetGameObject()->persistent_ = true;
}

}  // namespace engine
