#pragma once

namespace engine {
/// Severity of a log entry. Exception entries carry a caught exception's text.
enum class LogLevel {
  Info,
  Warning,
  Error,
  Exception,
};

/// Lower-case name of a level ("info", "warning", "error", "exception"), used as the stderr prefix.
const char* LogLevelName(LogLevel level);
}  // namespace engine
