#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// An asset that is missing or cannot be read. `what()` names the file and, for JSON, the field; `File()` is the
/// file (or the resource path when no file matched) and `FieldPath()` the JSON field, empty when not about one.
class AssetError : public std::runtime_error {
 public:
  enum class Reason {
    Broken,        ///< the file is there but does not read (malformed, a wrong or unknown field...)
    UnknownClass,  ///< the file names a class (component, transform, data asset) the type registry does not have
    Missing,       ///< no file of the kind at the path
    WrongClass     ///< the file holds an asset of another class than the one asked for
  };

  AssetError(std::string file, std::string fieldPath, const std::string& message, Reason reason = Reason::Broken)
      : std::runtime_error(message), file_(std::move(file)), fieldPath_(std::move(fieldPath)), reason_(reason) {}

  const std::string& File() const { return file_; }
  const std::string& FieldPath() const { return fieldPath_; }
  Reason GetReason() const { return reason_; }

 private:
  std::string file_;
  std::string fieldPath_;
  Reason reason_;
};

}  // namespace engine
