#pragma once

#include "engine/diagnostics/LogLevel.h"

#include <string>

namespace engine {
/// One written log line, as sinks receive it.
struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
};
}  // namespace engine
