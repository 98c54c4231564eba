/*
 * Implements the two ways an `ExposedValue` holds its content: shared storage for plain values and
 * a weak handle for engine objects. `Address` unifies them, and the binding helpers supply the
 * cast error and the operations for objects.
 */
#include "ui/expose/ExposedValue.h"

#include <fmt/format.h>

#include <functional>
#include <string>

#include "ui/expose/ExposeBinding.h"
#include "ui/expose/ExposeErrors.h"
#include "ui/expose/ExposedType.h"
#include "ui/expose/ExposedTypes.h"

namespace Corvane::Utils {

ExposedValue ExposedValue::OfObject(engine::Object* object) {
  ExposedValue value;
  if (!object) return value;
  value.type_ = &ExposedTypes::Current().OfObject(*object);
  value.object_ = object;
  return value;
}

// Keeps only a pointer to `type`, so its catalogue must outlive the value.
ExposedValue ExposedValue::Adopt(const ExposedType& type, std::shared_ptr<void> data) {
  ExposedValue value;
  value.type_ = &type;
  value.data_ = std::move(data);
  return value;
}

void* ExposedValue::Address() const {
  if (data_) return data_.get();
  return object_.Get();
}

namespace ExposeBinding {

void ThrowWrongArgument(const ExposedValue& value, std::type_index wanted) {
  // Emptiness is tested first because `Type` returns null for an empty value.
  const std::string actual = value.Empty() ? "null" : value.Type()->FullName();
  throw ExposeCastError("Unable to cast a value of type '" + actual + "' to type '" +
                        ExposedTypes::Current().Describe(wanted).FullName() + "'.");
}

// Equality and hash both use the address, so they agree. Pointers passed in must be engine::Object
// addresses, as `Address` returns.
ExposedValueOps ObjectValueOps() {
  ExposedValueOps ops;
  ops.isObject = true;
  ops.toString = [](const void* value) {
    const auto* object = static_cast<const engine::Object*>(value);
    return fmt::format("{} ({})", object->Name(), ExposedTypes::Current().OfObject(*object).Name());
  };
  ops.equals = [](const void* left, const void* right) { return left == right; };
  ops.hash = [](const void* value) { return std::hash<const void*>{}(value); };
  return ops;
}

}  // namespace ExposeBinding

}  // namespace Corvane::Utils
