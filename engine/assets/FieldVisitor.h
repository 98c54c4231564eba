#pragma once

#include <string_view>

#include "engine/assets/FieldType.h"

namespace engine {

/// Walks a component's serialised fields. A component lists them once, in its `Describe`:
///
///   void Describe(FieldVisitor& visitor) override {
///     Behaviour::Describe(visitor);           // the base class's fields first, when it has any
///     visitor.Field("speed", speed);          // a value: its initialiser is the default
///     visitor.Field("target", target);        // ObjectRef<Transform>: a path in the template
///     visitor.Field("icon", icon);            // std::shared_ptr<Texture2D>: a resource path
///   }
///
/// The same description loads templates (unknown or mistyped fields are errors), copies fields when cloning (with
/// references remapped into the clone) and finds the assets still in use. Field names are unique per component.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  template <class T>
  void Field(std::string_view name, T& field) {
    Visit(name, FieldTypeOf<T>(), &field);
  }

  /// `field` points at a value of the C++ type `type` describes.
  virtual void Visit(std::string_view name, const FieldType& type, void* field) = 0;
};

}  // namespace engine
