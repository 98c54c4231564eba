#pragma once

#include "core/interfaces/ILogger.h"
#include "engine/diagnostics/Log.h"

namespace Corvane::Core {
/// The boot's logger: every channel to the engine's log.
class EngineLogger : public ILogger {
 public:
  void Log(std::string_view message) override { engine::Log::Info(message); }
  void LogError(std::string_view message) override { engine::Log::Error(message); }
  void LogWarning(std::string_view message) override { engine::Log::Warning(message); }
  void LogException(const Error& exception) override { engine::Log::Exception(exception); }
};
}  // namespace Corvane::Core
