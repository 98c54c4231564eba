/*
 * Turns a backend status code into a fixed text by a plain switch. The texts are string literals,
 * so the returned pointer stays valid for the whole run and the caller must not free it.
 */
#include "core/interfaces/CloudScriptResponseCode.h"

namespace Corvane::Core {
const char* CloudScriptResponseCodeName(CloudScriptResponseCode code) {
  switch (code) {
    case CloudScriptResponseCode::OK:
      return "OK";
    case CloudScriptResponseCode::CloudFunctionNotFound:
      return "CloudFunctionNotFound";
    case CloudScriptResponseCode::ScriptException:
      return "ScriptException";
    case CloudScriptResponseCode::BadRequest:
      return "BadRequest";
    case CloudScriptResponseCode::EmptyResponse:
      return "EmptyResponse";
    case CloudScriptResponseCode::InvalidJson:
      return "InvalidJson";
    case CloudScriptResponseCode::NotLoggedIn:
      return "NotLoggedIn";
    case CloudScriptResponseCode::NoInternet:
      return "NoInternet";
  }
  // Reached when an integer cast to the enum matches no case, for example 418.
  return "Unknown";
}
}  // namespace Corvane::Core
