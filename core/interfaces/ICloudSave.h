#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::Core {
/// A cloud-save record (not a module; nothing implements it).
class ICloudSave {
 public:
  virtual ~ICloudSave() = default;

  /// The record's values as (label, value) pairs for display.
  virtual std::vector<std::pair<std::string, std::string>> GetValuesDescription() const = 0;
  virtual std::int64_t SaveTimestamp() const = 0;
};
}  // namespace Corvane::Core
