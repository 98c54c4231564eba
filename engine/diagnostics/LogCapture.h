#pragma once

#include "engine/diagnostics/LogEntry.h"
#include "engine/diagnostics/LogSink.h"

#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

namespace engine {
/// Records every log entry written while it is alive (a test fixture). Optionally mutes stderr for its
/// lifetime and restores the previous mute state when destroyed; nest captures in stack order.
class LogCapture final : public LogSink {
 public:
  explicit LogCapture(bool muteStderr = true);
  ~LogCapture() override;

  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(const LogEntry& entry) override;

  /// A copy of the entries recorded so far, in the order written.
  std::vector<LogEntry> Entries() const;
  /// True when any recorded message contains the text.
  bool Contains(std::string_view text) const;
  /// True when a recorded message of the level contains the text.
  bool Contains(LogLevel level, std::string_view text) const;
  std::size_t Count(LogLevel level) const;
  void Clear();

 private:
  mutable std::mutex mutex;
  std::vector<LogEntry> entries;
  bool previousMute = false;
  bool mutes = false;
};
}  // namespace engine
