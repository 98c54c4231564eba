#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {

/// A JSON text that does not parse, or a value whose type does not fit the field it is read into. `what()` is the
/// whole message ("line 4: JSON field 'levelInfos[1].mapID': expected ..."); `FieldPath()` names the offending field
/// ("levelInfos[1].mapID"), empty when the root itself is wrong or no field is concerned; `Line()` is the 1-based line
/// of the text the error lies on, 0 when it is not known.
class JsonError : public std::runtime_error {
 public:
  JsonError(const std::string& message, std::string fieldPath, std::size_t line = 0)
      : std::runtime_error(line == 0 ? message : "line " + std::to_string(line) + ": " + message),
        message_(message),
        fieldPath_(std::move(fieldPath)),
        line_(line) {}

  const std::string& FieldPath() const { return fieldPath_; }
  std::size_t Line() const { return line_; }
  /// The message without its line.
  const std::string& Message() const { return message_; }
  /// The same error placed on `line` of its text.
  JsonError AtLine(std::size_t line) const { return JsonError(message_, fieldPath_, line); }

 private:
  std::string message_;
  std::string fieldPath_;
  std::size_t line_;
};

}  // namespace engine
