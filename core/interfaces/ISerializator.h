#pragma once

#include "core/modules/IModule.h"
#include "core/modules/ModuleAttributes.h"
#include "core/serialization/RecordType.h"

#include <memory>
#include <optional>

namespace Corvane::Core {
/// The local cache of records: one stored value per record type, under the type's simple name. The templates
/// are the typed forms; each goes through the type-erased operation on the record's `RecordType`.
class ISerializator : public virtual IModule {
 public:
  static constexpr std::string_view moduleGroup = ModuleGroups::Core;

  /// A new record read from the stored value of `type`; null when none is stored or the text does not parse.
  virtual std::shared_ptr<void> Deserialize(const RecordType& type) = 0;
  /// Overwrites `objectToOverwrite` (of `type`) from the stored value of `type`; unchanged when none is stored.
  virtual void DeserializeInto(void* objectToOverwrite, const RecordType& type) = 0;
  /// Stores `data` (of `type`) under the type's name and flushes the store. With `overwrite` false and a
  /// value already stored, stores nothing and logs an error.
  virtual void Serialize(const void* data, const RecordType& type, bool overwrite = true) = 0;
  virtual bool Exists(const RecordType& type) = 0;
  /// Removes the stored value, without flushing the store.
  virtual void Delete(const RecordType& type) = 0;

  /// The stored record of type T; none when absent or unreadable. Test `Exists<T>()` first.
  template <class T>
  std::optional<T> Deserialize() {
    std::shared_ptr<void> record = Deserialize(RecordType::Of<T>());
    if (!record) return std::nullopt;
    return std::move(*static_cast<T*>(record.get()));
  }

  /// Overwrites the object's fields from the value stored under its own run-time type and returns it.
  template <class T>
  T& Deserialize(T& objectToOverwrite) {
    DeserializeInto(&objectToOverwrite, RecordType::OfObject(objectToOverwrite));
    return objectToOverwrite;
  }

  template <class T>
  void Serialize(const T& data, bool overwrite = true) {
    Serialize(&data, RecordType::Of<T>(), overwrite);
  }

  template <class T>
  bool Exists() {
    return Exists(RecordType::Of<T>());
  }

  template <class T>
  void Delete() {
    Delete(RecordType::Of<T>());
  }
};
}  // namespace Corvane::Core
