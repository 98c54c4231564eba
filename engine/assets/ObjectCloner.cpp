#include "engine/assets/ObjectCloner.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

/// The described fields of one component, in order.
class FieldList final : public FieldVisitor {
 public:
  struct Item {
    const FieldType* type;
    void* field;
  };
  void Visit(std::string_view /*name*/, const FieldType& type, void* field) override {
    items.push_back({&type, field});
  }
  std::vector<Item> items;
};

bool IsPlainTransform(const Transform& transform) { return typeid(transform) == typeid(Transform); }

}  // namespace

GameObject* ObjectCloner::Clone(GameObject* original, Transform* parent, bool notifyFieldsLoaded) {
  if (!original) throw std::invalid_argument("the object to clone is null");
  CheckCloneable(original);
  copies_.clear();
  components_.clear();
  GameObject* copy = CreateTree(original, parent);
  CopyFields();
  if (notifyFieldsLoaded) {
    for (auto& [from, made] : components_) made->OnFieldsLoaded();
  }
  return copy;
}

Object* ObjectCloner::CopyOf(const Object* original) const {
  const auto it = copies_.find(original);
  return it == copies_.end() ? nullptr : it->second;
}

Object* ObjectCloner::Map(Object* original) const {
  const auto it = copies_.find(original);
  return it == copies_.end() ? original : it->second;
}

void ObjectCloner::CheckCloneable(const GameObject* original) const {
  for (Component* component : original->Components()) {
    if (auto* transform = dynamic_cast<Transform*>(component)) {
      if (IsPlainTransform(*transform)) continue;
      const TypeRegistry::Entry* entry = registry_.Find(std::type_index(typeid(*transform)));
      if (!entry || !entry->IsTransform()) {
        throw std::logic_error("cannot clone '" + original->Name() + "': its transform class " +
                               std::string(transform->TypeName()) + " is not in the type registry");
      }
      continue;
    }
    const TypeRegistry::Entry* entry = registry_.Find(std::type_index(typeid(*component)));
    if (!entry || !entry->CanCreate<Component>()) {
      throw std::logic_error("cannot clone '" + original->Name() + "': component class " +
                             std::string(component->TypeName()) + " is not in the type registry");
    }
  }
  const Transform* transform = original->GetTransform();
  for (int i = 0; i < transform->ChildCount(); ++i) CheckCloneable(transform->GetChild(i)->GetGameObject());
}

GameObject* ObjectCloner::CreateTree(GameObject* original, Transform* parent) {
  Transform* source = original->GetTransform();
  GameObject* copy = IsPlainTransform(*source)
                         ? GameObject::Create(original->Name(), parent)
                         : registry_.Find(std::type_index(typeid(*source)))->CreateObject(original->Name(), parent);
  copy->SetTag(original->Tag());
  copy->SetLayer(original->Layer());
  Transform* target = copy->GetTransform();
  target->SetLocalPosition(source->LocalPosition());
  target->SetLocalRotation(source->LocalRotation());
  target->SetLocalScale(source->LocalScale());
  copies_.emplace(original, copy);
  copies_.emplace(source, target);
  components_.emplace_back(source, target);

  for (Component* component : original->Components()) {
    if (component == source) continue;
    const TypeRegistry::Entry* entry = registry_.Find(std::type_index(typeid(*component)));
    Component* made = copy->AddComponent(entry->Create<Component>());
    copies_.emplace(component, made);
    components_.emplace_back(component, made);
  }
  for (int i = 0; i < source->ChildCount(); ++i) CreateTree(source->GetChild(i)->GetGameObject(), target);
  if (!original->ActiveSelf()) copy->SetActive(false);
  return copy;
}

void ObjectCloner::CopyFields() {
  FieldList from;
  FieldList to;
  for (auto& [original, copy] : components_) {
    from.items.clear();
    to.items.clear();
    original->Describe(from);
    copy->Describe(to);
    const std::size_t count = std::min(from.items.size(), to.items.size());
    for (std::size_t i = 0; i < count; ++i) {
      if (from.items[i].type == to.items[i].type)
        from.items[i].type->Copy(from.items[i].field, to.items[i].field, *this);
    }
    if (auto* behaviour = dynamic_cast<Behaviour*>(original)) {
      static_cast<Behaviour*>(copy)->SetEnabled(behaviour->Enabled());
    }
  }
}

}  // namespace engine
