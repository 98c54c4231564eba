#pragma once

#include "engine/diagnostics/LogEntry.h"
#include "engine/diagnostics/LogSink.h"

#include <fmt/format.h>

#include <exception>
#include <string_view>
#include <utility>

namespace engine {
/// The process-wide log. Every entry goes to each registered sink and to stderr ("[warning] text",
/// one line per entry) unless stderr is muted. Safe to call from any thread.
///
/// The plain overloads take the text as it stands (braces included); the overloads with arguments format
/// with {fmt}, checked at compile time.
class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);

  /// Logs "<type>: <what()>" at the Exception level.
  static void Exception(const std::exception& exception);
  /// Same for a captured exception; an exception that is not a std::exception logs "unknown exception",
  /// a null pointer logs nothing.
  static void Exception(std::exception_ptr exception);

  template <typename... Args>
  requires(sizeof...(Args) > 0) static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }

  template <typename... Args>
  requires(sizeof...(Args) > 0) static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }

  template <typename... Args>
  requires(sizeof...(Args) > 0) static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  /// Writes one entry at any level.
  static void Write(LogLevel level, std::string_view message);

  /// Registers a sink; it receives every entry written until RemoveSink. Adding twice has no effect.
  /// The caller keeps ownership and must remove the sink before destroying it.
  static void AddSink(LogSink* sink);
  /// Unregisters a sink. Once this returns, no thread is inside the sink's Write.
  static void RemoveSink(LogSink* sink);

  /// Mutes or unmutes the default stderr output; sinks are not affected.
  static void SetStderrMuted(bool muted);
  static bool IsStderrMuted();
};
}  // namespace engine
