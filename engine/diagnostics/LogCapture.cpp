/*
 * Collects log entries in memory by registering itself as a sink for its own lifetime. Entries
 * arrive through Write on whichever thread logs, while queries read the same vector, so both sides
 * take the one mutex.
 */
#include "engine/diagnostics/LogCapture.h"

#include "engine/diagnostics/Log.h"

#include <algorithm>

namespace engine {
LogCapture::LogCapture(bool muteStderr) : mutes(muteStderr) {
  if (mutes) {
    // Read before muting, so a nested capture finds true here and leaves stderr muted for the
    // outer one.
    previousMute = Log::IsStderrMuted();
    Log::SetStderrMuted(true);
  }
  Log::AddSink(this);
}

LogCapture::~LogCapture() {
  // Comes first because entries may still arrive until RemoveSink returns, and Write needs the
  // mutex and vector alive.
  Log::RemoveSink(this);
  if (mutes) Log::SetStderrMuted(previousMute);
}

void LogCapture::Write(const LogEntry& entry) {
  std::lock_guard lock(mutex);
  entries.push_back(entry);
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex);
  return entries;
}

// Case-sensitive; an empty text matches once anything is recorded.
bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(mutex);
  return std::any_of(entries.begin(), entries.end(),
                     [&](const LogEntry& entry) { return entry.message.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex);
  return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& entry) {
    return entry.level == level && entry.message.find(text) != std::string::npos;
  });
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex);
  return static_cast<std::size_t>(
      std::count_if(entries.begin(), entries.end(), [&](const LogEntry& entry) { return entry.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex);
  entries.clear();
}
}  // namespace engine
