/*
 * Copies a tree in three passes: check every class, create all objects and components, then copy
 * the fields. Creation fills a map from each original to its copy, and fields wait until that map
 * is complete because a reference may point to an object created later in the walk. The map stays
 * until the next successful check, so CopyOf can be asked after Clone returns.
 */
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
    // Compared by address in CopyFields, so two fields match only when they share one FieldType
    // object.
    const FieldType* type;
    void* field;
  };
  void Visit(std::string_view /*name*/, const FieldType& type, void* field) override {
    items.push_back({&type, field});
  }
  std::vector<Item> items;
};

// An exact class match: a subclass of Transform gives false and must be made through the registry.
bool IsPlainTransform(const Transform& transform) { return typeid(transform) == typeid(Transform); }

}  // namespace

GameObject* ObjectCloner::Clone(GameObject* original, Transform* parent, bool notifyFieldsLoaded) {
  if (!original) throw std::invalid_argument("the object to clone is null");
  // Runs before the maps are cleared, so a refused clone creates nothing and leaves the previous
  // clone's CopyOf results intact.
  CheckCloneable(original);
  copies_.clear();
  components_.clear();
  GameObject* copy = CreateTree(original, parent);
  CopyFields();
  if (notifyFieldsLoaded) {
    for (const Copied& copied : components_) copied.copy->OnFieldsLoaded();
  }
  return copy;
}

Object* ObjectCloner::CopyOf(const Object* original) const {
  const auto it = copies_.find(original);
  return it == copies_.end() ? nullptr : it->second;
}

Object* ObjectCloner::Map(Object* original) const {
  const auto it = copies_.find(original);
  // Null is never a key of the map, so a null reference stays null, just as one leading outside
  // the tree stays as it is.
  return it == copies_.end() ? original : it->second;
}

void ObjectCloner::CheckCloneable(const GameObject* original) const {
  const Transform* transform = original->GetTransform();
  for (Component* component : original->Components()) {
    if (component == transform) {  // an object's only transform
      if (IsPlainTransform(*transform)) continue;
      const TypeRegistry::Entry* entry = registry_.FindClassOf(*transform);
      if (!entry || !entry->IsTransform()) {
        throw std::logic_error("cannot clone '" + original->Name() + "': its transform class " +
                               std::string(transform->TypeName()) + " is not in the type registry");
      }
      continue;
    }
    const TypeRegistry::Entry* entry = registry_.FindClassOf(*component);
    if (!entry || !entry->CanCreateComponent()) {
      throw std::logic_error("cannot clone '" + original->Name() + "': component class " +
                             std::string(component->TypeName()) + " is not in the type registry");
    }
  }
  for (int i = 0; i < transform->ChildCount(); ++i) CheckCloneable(transform->GetChild(i)->GetGameObject());
}

GameObject* ObjectCloner::CreateTree(GameObject* original, Transform* parent) {
  Transform* source = original->GetTransform();
  // The registry entry is used without a null check here and below: CheckCloneable has already
  // refused trees with an unknown class.
  GameObject* copy = IsPlainTransform(*source) ? GameObject::Create(original->Name(), parent)
                                               : registry_.FindClassOf(*source)->CreateObject(original->Name(), parent);
  copy->SetTag(original->Tag());
  copy->SetLayer(original->Layer());
  Transform* target = copy->GetTransform();
  target->SetLocalPosition(source->LocalPosition());
  target->SetLocalRotation(source->LocalRotation());
  target->SetLocalScale(source->LocalScale());
  // Object and transform are entered separately, so a field may refer to either and still be
  // remapped.
  copies_.emplace(original, copy);
  copies_.emplace(source, target);
  components_.push_back({source, target, false});

  for (Component* component : original->Components()) {
    if (component == source) continue;
    const TypeRegistry::Entry* entry = registry_.FindClassOf(*component);
    Component* made = copy->AddComponent(entry->CreateComponent());
    copies_.emplace(component, made);
    components_.push_back({component, made, entry->IsBehaviour()});
  }
  // Depth first: a root with component A and a child with B gives the order root transform, A,
  // child transform, B, which CopyFields and OnFieldsLoaded then follow.
  for (int i = 0; i < source->ChildCount(); ++i) CreateTree(source->GetChild(i)->GetGameObject(), target);
  // Copies the object's own flag only; a child that is inactive just because of its parent stays
  // active itself.
  if (!original->ActiveSelf()) copy->SetActive(false);
  return copy;
}

void ObjectCloner::CopyFields() {
  FieldList from;
  FieldList to;
  for (const Copied& copied : components_) {
    from.items.clear();
    to.items.clear();
    copied.original->Describe(from);
    copied.copy->Describe(to);
    // Fields are paired by position, not by name. If the two descriptions differ in length, say 3
    // and 2, only the first 2 pairs are considered.
    const std::size_t count = std::min(from.items.size(), to.items.size());
    for (std::size_t i = 0; i < count; ++i) {
      if (from.items[i].type == to.items[i].type)
        from.items[i].type->Copy(from.items[i].field, to.items[i].field, *this);
    }
    // The flag was recorded from the registry entry at creation and is what permits the
    // static_casts; transforms carry false.
    if (copied.isBehaviour) {
      static_cast<Behaviour*>(copied.copy)->SetEnabled(static_cast<const Behaviour*>(copied.original)->Enabled());
    }
  }
}

}  // namespace engine
