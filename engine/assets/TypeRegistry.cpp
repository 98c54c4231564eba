/*
 * Keeps one entry per registered class and finds it by name or by exact C++ type. `Add` creates
 * entries, which `entries_` owns on the heap, so the pointers in the lookup maps, `order_` and the
 * `base_` chains stay valid as the registry grows. Inheritance questions are answered by walking
 * `base_`.
 */
#include "engine/assets/TypeRegistry.h"

#include <stdexcept>

namespace engine {

namespace {
TypeRegistry* current = nullptr;
}  // namespace

void TypeRegistry::Entry::ReadFields(const Json& root, ScriptableObject& asset, FieldReadContext& context) const {
  if (!readFields_) throw std::logic_error("'" + name_ + "' is not a data asset class");
  readFields_(root, asset, context);
}

TypeRegistry::Entry& TypeRegistry::Add(std::string name, std::type_index type) {
  // The checks come before any insertion, so a refused registration leaves the registry as it was.
  if (name.empty()) throw std::logic_error(std::string("a type needs a name to be registered: ") + type.name());
  if (byName_.contains(name)) throw std::logic_error("type name '" + name + "' registered twice");
  if (byType_.contains(type)) throw std::logic_error("class of '" + name + "' registered twice");
  entries_.push_back(std::unique_ptr<Entry>(new Entry(std::move(name), type)));
  Entry* entry = entries_.back().get();
  order_.push_back(entry);
  // `name` has been moved from by now, so the key comes from the entry.
  byName_.emplace(entry->name_, entry);
  byType_.emplace(type, entry);
  return *entry;
}

const TypeRegistry::Entry* TypeRegistry::RequireEntry(std::type_index type, const std::string& forName) const {
  const Entry* entry = Find(type);
  if (!entry) throw std::logic_error("the base of '" + forName + "' must be registered before it");
  return entry;
}

const TypeRegistry::Entry* TypeRegistry::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeRegistry::Entry* TypeRegistry::Find(std::type_index type) const {
  const auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// Looks up the component's dynamic class, remembering hits by `type_info` address. Misses are not
// remembered, so a class registered later is still found.
const TypeRegistry::Entry* TypeRegistry::FindClassOf(const Component& component) const {
  const std::type_info& type = typeid(component);
  if (const auto it = found_.find(&type); it != found_.end()) return it->second;
  const Entry* entry = Find(std::type_index(type));
  if (entry) found_.emplace(&type, entry);
  return entry;
}

bool TypeRegistry::Implements(const Entry& entry, std::type_index interface) const {
  // An interface declared on a base counts for its derived classes too.
  for (const Entry* e = &entry; e; e = e->base_) {
    for (const std::type_index& declared : e->interfaces_) {
      if (declared == interface) return true;
    }
  }
  return false;
}

std::vector<const TypeRegistry::Entry*> TypeRegistry::TypesImplementing(std::type_index interface) const {
  std::vector<const Entry*> found;
  for (const Entry* entry : order_) {
    if (Implements(*entry, interface)) found.push_back(entry);
  }
  return found;
}

// Compares entries by address; a class counts as its own base.
bool TypeRegistry::IsA(const Entry& entry, const Entry& base) {
  for (const Entry* e = &entry; e; e = e->base_) {
    if (e == &base) return true;
  }
  return false;
}

// The registry is not owned, so it must outlive its time as current; null uninstalls it.
void TypeRegistry::SetCurrent(TypeRegistry* registry) { current = registry; }

TypeRegistry& TypeRegistry::Current() {
  if (!current) throw std::logic_error("no type registry installed (TypeRegistry::SetCurrent)");
  return *current;
}

TypeRegistry* TypeRegistry::CurrentOrNull() { return current; }

}  // namespace engine
