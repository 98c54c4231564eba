#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// A JSON text that does not parse, or a value whose type does not fit the field it is read into. `what()` is the
/// whole message; `FieldPath()` names the offending field ("levelInfos[1].mapID"), empty for a parse error or when
/// the root itself is wrong.
class JsonError : public std::runtime_error {
 public:
  JsonError(const std::string& message, std::string fieldPath)
      : std::runtime_error(message), fieldPath_(std::move(fieldPath)) {}

  const std::string& FieldPath() const { return fieldPath_; }

 private:
  std::string fieldPath_;
};

}  // namespace engine
