#pragma once

#include "core/promises/Error.h"

#include <string_view>

namespace Corvane::Core {
/// The boot's log sink (not a module).
class ILogger {
 public:
  virtual ~ILogger() = default;

  virtual void Log(std::string_view message) = 0;
  virtual void LogError(std::string_view message) = 0;
  virtual void LogWarning(std::string_view message) = 0;
  /// An error object with its text.
  virtual void LogException(const Error& exception) = 0;
};
}  // namespace Corvane::Core
