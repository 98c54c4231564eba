#pragma once

#include <optional>
#include <string_view>

#include "engine/json/Json.h"

namespace engine {

/// The fast way through `JsonReader::Parse` for the text it meets every day. It builds the very tree the parser
/// library builds (the same members in the same order, the same number types and values), or declines and leaves the
/// text to the library, which reads the rare forms and words every refusal. It declines anything that does not parse,
/// members written twice, nesting deeper than `JsonReader::maxDepth`, ill-formed UTF-8, and a few sound but rare
/// forms: "\u" escapes, a byte-order mark, numbers whose double overflows or underflows.
class JsonQuickReader {
 public:
  /// The tree of `text`, or nothing when the library has to read it.
  static std::optional<Json> Read(std::string_view text);
};

}  // namespace engine
