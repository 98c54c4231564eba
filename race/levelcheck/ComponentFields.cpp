/*
 * Looks up recorded fields by name and follows reference fields to a transform, so that a rule can
 * treat a link to an object, a component or a transform alike.
 */
#include "race/levelcheck/ComponentFields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

const ComponentFields::Entry* ComponentFields::FindEntry(std::string_view name) const {
  for (const Entry& entry : entries_)
    if (entry.name == name) return &entry;
  return nullptr;
}

bool ComponentFields::RefersToSomething(std::string_view name) const { return ReferencedTransform(name) != nullptr; }

engine::Transform* ComponentFields::ReferencedTransform(std::string_view name) const {
  const Entry* entry = FindEntry(name);
  if (!entry || entry->type->Kind() != engine::FieldKind::Reference) return nullptr;
  engine::Transform* found = nullptr;
  // The first object that yields a transform wins and later ones are skipped. A null object fails
  // all three casts and leaves the result null.
  entry->type->ForEachReference(entry->field, [&](engine::Object* object) {
    if (found) return;
    if (auto* transform = dynamic_cast<engine::Transform*>(object)) {
      found = transform;
    } else if (auto* gameObject = dynamic_cast<engine::GameObject*>(object)) {
      found = gameObject->GetTransform();
    } else if (auto* component = dynamic_cast<engine::Component*>(object)) {
      found = component->GetTransform();
    }
  });
  return found;
}
