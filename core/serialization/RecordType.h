#pragma once

#include "core/app/TypeName.h"
#include "engine/json/JsonUtility.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Corvane::Core {
/// A run-time description of a record type (a class declared with `ENGINE_RECORD`): its simple name, the key the
/// local cache stores it under, and how to write and read it as JSON. One instance per type, made on first use.
class RecordType {
 public:
  /// The type's own name, without namespace or enclosing class ("SelectedLanguage").
  const std::string& Name() const { return name; }
  std::type_index Type() const { return type; }

  /// The record's JSON form (fields in declaration order, no white space).
  std::string ToJson(const void* record) const { return toJson(record); }
  /// A new default record filled from the text. Throws engine::JsonError when the text does not fit.
  std::shared_ptr<void> FromJson(std::string_view text) const { return fromJson(text); }
  /// Fills the fields the text has; throws engine::JsonError (leaving the record unchanged) when it does not fit.
  void OverwriteFromJson(std::string_view text, void* record) const { overwriteFromJson(text, record); }

  template <engine::JsonRecord T>
  static const RecordType& Of() {
    static const RecordType instance(
        std::type_index(typeid(T)), ShortTypeName<T>(),
        [](const void* record) { return engine::JsonUtility::ToJson(*static_cast<const T*>(record)); },
        [](std::string_view text) -> std::shared_ptr<void> {
          return std::make_shared<T>(engine::JsonUtility::FromJson<T>(text));
        },
        [](std::string_view text, void* record) {
          engine::JsonUtility::FromJsonOverwrite(text, *static_cast<T*>(record));
        });
    return instance;
  }

  /// The description of the object's run-time type: what its class reports through a virtual
  /// `GetRecordType()` when it has one, else that of `T`.
  template <class T>
  static const RecordType& OfObject(const T& object) {
    if constexpr (requires {
                    { object.GetRecordType() } -> std::same_as<const RecordType&>;
                  })
      return object.GetRecordType();
    else
      return Of<T>();
  }

 private:
  using ToJsonFunction = std::string (*)(const void*);
  using FromJsonFunction = std::shared_ptr<void> (*)(std::string_view);
  using OverwriteFunction = void (*)(std::string_view, void*);

  RecordType(std::type_index recordType, std::string recordName, ToJsonFunction write, FromJsonFunction read,
             OverwriteFunction overwrite)
      : type(recordType), name(std::move(recordName)), toJson(write), fromJson(read), overwriteFromJson(overwrite) {}

  std::type_index type;
  std::string name;
  ToJsonFunction toJson;
  FromJsonFunction fromJson;
  OverwriteFunction overwriteFromJson;
};
}  // namespace Corvane::Core
