#pragma once

#include "engine/diagnostics/LogEntry.h"

namespace engine {
/// Receiver of log entries, registered with Log::AddSink.
/// Write may be called from any thread, but never from two threads at once (Log serialises its sinks).
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};
}  // namespace engine
