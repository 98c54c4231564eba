#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldType.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Component.h"

/// The fields a component describes, found by name. The level check reads pieces through this list rather than
/// through their classes, so a rule on a field a class does not (yet) describe simply does not apply.
class ComponentFields final : public engine::FieldVisitor {
 public:
  struct Entry {
    std::string name;
    const engine::FieldType* type = nullptr;
    void* field = nullptr;
  };

  explicit ComponentFields(engine::Component& component) { component.Describe(*this); }

  const std::vector<Entry>& All() const { return entries_; }
  const Entry* FindEntry(std::string_view name) const;

  /// The field `name` when it holds exactly a `T`; null when the component has no such field.
  template <class T>
  T* Find(std::string_view name) const {
    const Entry* entry = FindEntry(name);
    return entry && entry->type == &engine::FieldTypeOf<T>() ? static_cast<T*>(entry->field) : nullptr;
  }

  /// True when `name` is a reference field that points at a live object.
  bool RefersToSomething(std::string_view name) const;
  /// The transform a reference field `name` points at (the object's own transform for object references); null
  /// when it is empty or not a reference.
  engine::Transform* ReferencedTransform(std::string_view name) const;

  void Visit(std::string_view name, const engine::FieldType& type, void* field) override {
    entries_.push_back({std::string(name), &type, field});
  }

 private:
  std::vector<Entry> entries_;
};
