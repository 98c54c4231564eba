#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"

namespace Corvane::Utils {

class ExposedType;

/// The exposed type of a C++ type; throws std::logic_error when the type was never exposed.
const ExposedType& RequireExposedType(std::type_index type);

/// A value of an exposed type, or nothing. Values are held by shared ownership (a copy of the value goes in; copies of
/// an `ExposedValue` share it), engine objects by weak handle (the value reads empty once the object is destroyed).
class ExposedValue {
 public:
  ExposedValue() = default;

  /// `value` copied or moved in. Text literals become std::string; pointers to engine objects are held by handle.
  template <class T>
  static ExposedValue Of(T&& value);
  /// A handle to `object`; empty for null.
  static ExposedValue OfObject(engine::Object* object);
  /// Takes `data`, which must point at a value of `type`'s C++ type.
  static ExposedValue Adopt(const ExposedType& type, std::shared_ptr<void> data);

  /// True for nothing and for a destroyed object.
  bool Empty() const { return Address() == nullptr; }
  /// The run-time type; null when empty.
  const ExposedType* Type() const { return Empty() ? nullptr : type_; }
  /// The value's storage (for an engine object: the object); null when empty.
  void* Address() const;
  /// The engine object held, or null.
  engine::Object* AsObject() const { return object_.Get(); }

  /// The value as a `T`: the same C++ type for values, any base class for engine objects; null otherwise.
  template <class T>
  T* Get() const;

  /// True when both hold the very same value or object (or both are empty).
  bool SameAs(const ExposedValue& other) const { return Address() == other.Address(); }

 private:
  const ExposedType* type_ = nullptr;
  std::shared_ptr<void> data_;
  engine::ObjectRef<engine::Object> object_;
};

template <class T>
ExposedValue ExposedValue::Of(T&& value) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, ExposedValue>) {
    return value;
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
    return Of(std::string(value));
  } else if constexpr (std::is_pointer_v<D> &&
                       std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<D>>>) {
    return OfObject(const_cast<engine::Object*>(static_cast<const engine::Object*>(value)));
  } else {
    static_assert(!std::is_pointer_v<D>, "only engine objects are held by pointer");
    return Adopt(RequireExposedType(typeid(D)), std::make_shared<D>(std::forward<T>(value)));
  }
}

/// `data`, a value of `type`, as its base class `wanted` (through the bases `Exposed<T>::Base` lists); null when
/// `wanted` is none of them.
void* ExposedAddressAs(const ExposedType& type, void* data, std::type_index wanted);

template <class T>
T* ExposedValue::Get() const {
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    return dynamic_cast<T*>(object_.Get());
  } else {
    if (!data_) return nullptr;
    return static_cast<T*>(ExposedAddressAs(*type_, data_.get(), typeid(T)));
  }
}

}  // namespace Corvane::Utils
