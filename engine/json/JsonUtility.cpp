/*
 * Turns JSON text into trees and trees into text. Write first walks the whole tree to refuse NaN
 * and infinities, because dump would write them as null, and only then dumps it on one line. Parse
 * hands the text to JsonReader, and PlacedInText gives an error found in a tree the line that its
 * field path has in the text, unless the error already has a line.
 */
#include "engine/json/JsonUtility.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/json/JsonReader.h"

namespace engine {

namespace {

/// Throws for the first number in `tree` that has no JSON text. The walk keeps its own stack: a tree may be as deep
/// as the reader allows, or deeper when built in code.
void RefuseNonFinite(const Json& tree) {
  struct Pending {
    const Json* value;
    std::size_t depth;
    std::string name;
    std::size_t index;
    bool named;
  };
  JsonPath path;
  std::vector<Pending> pending{{&tree, 0, {}, 0, false}};
  std::size_t depth = 0;
  while (!pending.empty()) {
    Pending next = std::move(pending.back());
    pending.pop_back();
    // Brings the path back to the parent of the next value: after a value at depth 3, one at depth
    // 2 pops two steps and then pushes its own.
    while (depth > 0 && depth >= next.depth) {
      path.Pop();
      --depth;
    }
    if (next.depth > 0) {
      if (next.named) {
        path.PushMember(next.name);
      } else {
        path.PushIndex(next.index);
      }
      depth = next.depth;
    }
    const Json& value = *next.value;
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
      const double number = value.get<double>();
      path.FailWith(std::isnan(number) ? "NaN cannot be written" : "an infinite number cannot be written");
    }
    if (value.is_object()) {
      std::vector<Pending> members;
      for (const auto& member : value.items()) members.push_back({&member.value(), depth + 1, member.key(), 0, true});
      // Pushed in reverse so that the stack yields the members in order, which makes the error
      // name the first bad number.
      for (auto it = members.rbegin(); it != members.rend(); ++it) pending.push_back(std::move(*it));
    } else if (value.is_array()) {
      for (std::size_t i = value.size(); i-- > 0;) pending.push_back({&value[i], depth + 1, {}, i, false});
    }
  }
}

}  // namespace

Json JsonUtility::Parse(std::string_view text) { return JsonReader::Parse(text); }

JsonError JsonUtility::PlacedInText(const JsonError& error, std::string_view text) {
  if (error.Line() != 0) return error;
  return error.AtLine(JsonReader::LineOf(text, error.FieldPath()));
}

std::string JsonUtility::Write(const Json& tree) {
  RefuseNonFinite(tree);
  return tree.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
