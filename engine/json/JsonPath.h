#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/Json.h"

namespace engine {

/// Where a read is inside the JSON tree, for error messages: "levelInfos[1].mapID".
class JsonPath {
 public:
  JsonPath() = default;
  /// Starts below `prefix` ("objects.Racer.components[2].fields").
  explicit JsonPath(std::string prefix) : text_(std::move(prefix)) {}

  void PushMember(std::string_view name) {
    marks_.push_back(text_.size());
    if (!text_.empty()) text_ += '.';
    text_ += name;
  }
  void PushIndex(std::size_t index) {
    marks_.push_back(text_.size());
    text_ += '[';
    text_ += std::to_string(index);
    text_ += ']';
  }
  void Pop() {
    text_.resize(marks_.back());
    marks_.pop_back();
  }
  const std::string& Text() const { return text_; }

  /// Throws a `JsonError` for the current field: "<field>: expected <expected>, found <what json holds>".
  [[noreturn]] void Fail(std::string_view expected, const Json& found) const;
  /// Throws a `JsonError` for the current field: "<field>: <message>".
  [[noreturn]] void FailWith(std::string_view message) const;

  /// How messages name a field: "JSON field '<path>'" ("JSON root" for the root), a long path shortened to its ends
  /// (the error's `FieldPath()` keeps all of it).
  static std::string Where(std::string_view path);

 private:
  std::string text_;
  std::vector<std::size_t> marks_;
};

}  // namespace engine
