#pragma once

#include "core/interfaces/ILogger.h"
#include "engine/diagnostics/Log.h"

namespace Corvane::Core {
/// A logger that drops warnings and passes everything else to the engine's log.
class DummyLogger : public ILogger {
 public:
  void Log(std::string_view message) override { engine::Log::Info(message); }
  void LogError(std::string_view message) override { engine::Log::Error(message); }
  void LogWarning(std::string_view /*message*/) override {}
  void LogException(const Error& exception) override { engine::Log::Exception(exception); }
};
}  // namespace Corvane::Core
