#pragma once

#include <optional>
#include <string>

#include "engine/json/Json.h"

namespace packages::backend_client {

/// Which revision of the server functions runs.
enum class CloudScriptRevisionOption { Live = 0, Latest = 1, Specific = 2 };

struct ExecuteCloudScriptRequest {
  std::string FunctionName;
  /// The function's parameter; null sends none.
  engine::Json FunctionParameter;
  bool GeneratePlayStreamEvent = false;
  CloudScriptRevisionOption RevisionSelection = CloudScriptRevisionOption::Live;
};

/// A server function's failure: its name ("CloudScriptNotFound", "JavascriptException") and message.
struct ScriptExecutionError {
  std::string Error;
  std::string Message;
  std::string StackTrace;
};

struct ExecuteCloudScriptResult {
  std::string FunctionName;
  int Revision = 0;
  /// The function's result; null when it gave none.
  engine::Json FunctionResult;
  /// Present when the function failed.
  std::optional<ScriptExecutionError> Error;
  double ExecutionTimeSeconds = 0;
};

}  // namespace packages::backend_client
