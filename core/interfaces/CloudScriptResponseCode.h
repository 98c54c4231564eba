#pragma once

#include <cstdint>

namespace Corvane::Core {
/// The status of a backend function call. Compared by number, never by declaration position.
enum class CloudScriptResponseCode : std::int32_t {
  OK = 200,
  CloudFunctionNotFound = 405,
  ScriptException = 500,
  BadRequest = 400,
  EmptyResponse = 404,
  InvalidJson = 501,
  NotLoggedIn = 403,
  NoInternet = 502,
};

/// The code's name as declared ("NoInternet"); "Unknown" for a number outside the list.
const char* CloudScriptResponseCodeName(CloudScriptResponseCode code);
}  // namespace Corvane::Core
