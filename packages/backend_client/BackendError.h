#pragma once

#include <string>

#include "packages/backend_client/ErrorCode.h"

namespace packages::backend_client {

/// Why a call failed, as its error callback receives it.
struct BackendError {
  /// The error code; a code the client does not name keeps its number.
  ErrorCode Error = ErrorCode::Unknown;
  /// The code's name as the backend sent it ("AccountNotFound"), or the client's own for its codes.
  std::string ErrorName;
  std::string ErrorMessage;
  /// The HTTP status of the answer; 0 when none arrived.
  int HttpCode = 0;
};

}  // namespace packages::backend_client
