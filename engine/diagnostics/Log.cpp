/*
 * Turns each log call into one Write, which holds a process-wide lock while it prints a line to
 * stderr, unless muted, and passes the entry to the sinks in the order they were added. Exceptions
 * are first reduced to a type name and message. Sinks are held as plain pointers and not owned, so
 * each must be removed before it is destroyed.
 */
#include "engine/diagnostics/Log.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {
namespace {
struct LogState {
  // Recursive so that a sink may add or remove sinks (its own included) from inside Write.
  std::recursive_mutex mutex;
  std::vector<LogSink*> sinks;
  // Atomic because it is set and read without the mutex; relaxed order is enough, as no other data
  // depends on it.
  std::atomic<bool> stderrMuted{false};
};

LogState& State() {
  // Never destroyed: objects with static storage may still log while the process exits.
  static LogState* state = new LogState();
  return *state;
}

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
  // raw type name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Exception:
      return "exception";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "info";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Exception(const std::exception& exception) {
  // typeid of a polymorphic reference gives the thrown type, so a std::runtime_error is logged
  // under that name and not as std::exception.
  Write(LogLevel::Exception, TypeName(typeid(exception)) + ": " + exception.what());
}

void Log::Exception(std::exception_ptr exception) {
  // Rethrowing a null pointer is undefined, so it is dropped first.
  if (!exception) return;
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& caught) {
    Exception(caught);
  } catch (...) {
    Write(LogLevel::Exception, "unknown exception");
  }
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  const LogEntry entry{level, std::string(message)};
  std::lock_guard lock(state.mutex);
  if (!state.stderrMuted.load(std::memory_order_relaxed)) {
    const std::string line = fmt::format("[{}] {}\n", LogLevelName(level), message);
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  // A copy, so that sinks added or removed by a sink do not disturb the walk; removed ones are skipped.
  const std::vector<LogSink*> sinks = state.sinks;
  for (LogSink* sink : sinks) {
    // Checked against the live list, since a sink removed by an earlier one may already be
    // destroyed. One added during the walk gets its first entry from the next Write.
    if (std::find(state.sinks.begin(), state.sinks.end(), sink) != state.sinks.end()) sink->Write(entry);
  }
}

void Log::AddSink(LogSink* sink) {
  if (sink == nullptr) return;
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // A sink added twice is kept once, so one RemoveSink is enough.
  if (std::find(state.sinks.begin(), state.sinks.end(), sink) == state.sinks.end()) state.sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
  LogState& state = State();
  // Waits for a Write under way on another thread, so the sink gets no entry from there after this
  // returns.
  std::lock_guard lock(state.mutex);
  std::erase(state.sinks, sink);
}

void Log::SetStderrMuted(bool muted) { State().stderrMuted.store(muted, std::memory_order_relaxed); }

bool Log::IsStderrMuted() { return State().stderrMuted.load(std::memory_order_relaxed); }
}  // namespace engine
