#pragma once

#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonField.h"
#include "engine/json/JsonRecord.h"
#include "engine/json/MathJson.h"

namespace engine {

/// The engine's JSON form of plain records (see `ENGINE_RECORD`): fields in declaration order, base fields first, no
/// white space, enums as numbers, floats in their shortest round-trip text. Reading fills the fields the text has and
/// keeps the others; members the record lacks are ignored. Every read checks the whole text first, so a read that
/// throws has changed nothing.
class JsonUtility {
 public:
  /// The record's text. Throws `JsonError` naming the field when a number is NaN or infinite (JSON has no text for
  /// them); invalid UTF-8 in a string is written as U+FFFD, one for each malformed sequence.
  template <JsonRecord T>
  static std::string ToJson(const T& record) {
    return Write(ToJsonTree(record));
  }

  /// A new record (default-constructed, then filled). Throws `JsonError` when the text does not parse, its root is
  /// not an object, or a field's value has the wrong type.
  template <JsonRecord T>
  static T FromJson(std::string_view text) {
    T record{};
    FromJsonOverwrite(text, record);
    return record;
  }

  /// Fills `record` from the text; fields the text lacks keep their current values. Throws as `FromJson`, leaving
  /// `record` unchanged.
  template <JsonRecord T>
  static void FromJsonOverwrite(std::string_view text, T& record) {
    const Json tree = Parse(text);
    try {
      OverwriteFromTree(tree, record);
    } catch (const JsonError& error) {
      throw PlacedInText(error, text);
    }
  }

  template <JsonRecord T>
  static Json ToJsonTree(const T& record) {
    Json tree;
    JsonField<T>::Write(record, tree);
    return tree;
  }

  /// As `FromJsonOverwrite` from a parsed tree (a config file's root or a field inside a template).
  template <JsonRecord T>
  static void OverwriteFromTree(const Json& tree, T& record) {
    JsonPath path;
    if (!tree.is_object()) path.Fail("an object", tree);
    JsonField<T>::Check(tree, path);
    JsonField<T>::Read(tree, record);
  }

  /// Parses JSON text as `JsonReader` does: throws `JsonError` naming the line and the field when it does not parse,
  /// nests too deep, holds a number out of a double's range or writes a member twice.
  static Json Parse(std::string_view text);

  /// A tree's text, as `ToJson` writes it: NaN and infinities refused, invalid UTF-8 replaced.
  static std::string Write(const Json& tree);

  /// `error`, found in the tree read from `text`, placed on the line of its field.
  static JsonError PlacedInText(const JsonError& error, std::string_view text);
};

}  // namespace engine
