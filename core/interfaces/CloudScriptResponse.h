#pragma once

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Corvane::Core {
/// The common response shape of a backend function: the function's own status code and its error text.
struct CloudScriptResponse {
  std::int32_t code = 0;
  std::string error;

  ENGINE_RECORD(CloudScriptResponse, code, error)
};
}  // namespace Corvane::Core
