#pragma once

#include <cstddef>
#include <string_view>

#include "engine/json/Json.h"

namespace engine {

/// The engine's one reader of JSON text, for every file and stored record it loads. It refuses, with a `JsonError`
/// that names the line and the field: text that does not parse, arrays and objects nested deeper than `maxDepth`
/// (so that nothing walking the tree afterwards can run out of stack), numbers beyond the range of a double
/// ("1e309"), and members written twice in one object. Strings must be well-formed UTF-8.
class JsonReader {
 public:
  /// How many arrays and objects may enclose one another; the root counts as one.
  static constexpr std::size_t maxDepth = 256;

  static Json Parse(std::string_view text);

  /// The 1-based line where the value at `fieldPath` ("levels[1].mapID", as `JsonPath` writes it) starts in `text`,
  /// or that of the deepest enclosing value the text has; 0 when the text has no value at all. For errors found
  /// after parsing, in a text `Parse` accepted.
  static std::size_t LineOf(std::string_view text, std::string_view fieldPath);
};

}  // namespace engine
