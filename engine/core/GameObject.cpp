/*
 * Builds game objects, keeps their components and answers questions about their place in the
 * hierarchy. The engine owns each object, while the object owns its components, the transform
 * among them. Activity, persistence and scene membership are worked out by walking up the
 * transforms when asked, so they follow any change of parent. SetActive and Attach hand over to
 * the engine, which runs the hooks.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/diagnostics/Log.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
  GameObject* object = CreateBare(std::move(name));
  object->AttachTransform(std::make_unique<Transform>(), parent);
  return object;
}

// The object is already in the engine's list but has no transform. AttachTransform must follow
// before anything lists the scene objects, because IsSceneObject reads through the transform.
GameObject* GameObject::CreateBare(std::string name) {
  std::unique_ptr<GameObject> object(new GameObject());
  object->SetName(std::move(name));
  return Engine::Current().AddObject(std::move(object));
}

GameObject::~GameObject() = default;

void GameObject::AttachTransform(std::unique_ptr<Transform> transform, Transform* parent) {
  transform_ = transform.get();
  transform->gameObject_ = this;
  // Added directly, because Attach refuses transforms.
  components_.push_back(std::move(transform));
  ComponentsChanged();
  if (parent) transform_->SetParent(parent, false);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  if (component && component->GetKind() == Kind::Transform) {
    Log::Error("Can't add a second transform to '{}'", Name());
    return;
  }
  Component* raw = component.get();
  components_.push_back(std::move(component));
  // Must precede OnAttached, which may run Awake at once, and Awake may look up components on this
  // object.
  ComponentsChanged();
  Engine::Current().OnAttached(this, raw);
}

void GameObject::ComponentsChanged() {
  lookups_.clear();
  // The listeners are only marked, not cleared, since a walk over them may be under way.
  listenersStale_ = true;
}

void GameObject::RefreshListeners() const {
  // While a walk is running the list is left as it is and stays stale, so a later call rebuilds
  // it.
  if (!listenersStale_ || listenerWalks_ > 0) return;
  listenersStale_ = false;
  listeners_.clear();
  listenedHooks_ = {};
  for (const auto& component : components_) {
    auto* behaviour = AsBehaviour(component.get());
    if (!behaviour || !behaviour->OverriddenHooks().Any()) continue;
    listeners_.push_back({behaviour, behaviour->OverriddenHooks()});
    listenedHooks_.Add(behaviour->OverriddenHooks());
  }
}

std::vector<Component*> GameObject::Components() const {
  std::vector<Component*> all;
  all.reserve(components_.size());
  for (const auto& component : components_) all.push_back(component.get());
  return all;
}

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->Parent()) {
    if (!t->GetGameObject()->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Compared with the state after the change: under an inactive parent both are false, so just the
  // flag changes and no hook runs until the parent is activated.
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  if (Transform* parent = transform_->Parent()) parent->OnChildrenChanged();
  const bool nowActive = ActiveInHierarchy();
  if (wasActive == nowActive) return;
  Engine& engine = Engine::Current();
  if (nowActive) {
    engine.ActivateTree(this);
  } else {
    engine.DeactivateTree(this);
  }
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("A game object's layer must be 0 to 31; got {} for '{}'", layer, Name());
    return;
  }
  layer_ = layer;
}

bool GameObject::IsPersistent() const {
  const Transform* root = transform_;
  while (root->Parent()) root = root->Parent();
  // Only the root's flag counts; one set on a child has no effect while it has a parent.
  return root->GetGameObject()->persistent_;
}

bool GameObject::IsSceneObject() const {
  const Transform* root = transform_;
  while (root->Parent()) root = root->Parent();
  return !root->GetGameObject()->assetStorage_;
}

GameObject* GameObject::Find(std::string_view name) {
  for (GameObject* object : Engine::Current().AllObjects()) {
    if (object->Name() == name && object->ActiveInHierarchy()) return object;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* object : Engine::Current().AllObjects()) {
    if (object->tag_ == tag && object->ActiveInHierarchy()) return object;
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  for (GameObject* object : Engine::Current().AllObjects()) {
    if (object->tag_ == tag && object->ActiveInHierarchy()) found.push_back(object);
  }
  return found;
}

bool GameObject::VisitHierarchyImpl(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
  // Returning true means carry on, so an inactive object is skipped without ending the whole
  // visit; false from `visit` ends it at every level.
  if (!includeInactive && !ActiveInHierarchy()) return true;
  if (!visit(*this)) return false;
  for (int i = 0; i < transform_->ChildCount(); ++i) {
    const GameObject* child = transform_->GetChild(i)->GetGameObject();
    // The child's own flag is enough, because this object is known to be active here.
    if (!includeInactive && !child->activeSelf_) continue;
    if (!child->VisitHierarchyImpl(includeInactive, visit)) return false;
  }
  return true;
}

}  // namespace engine
