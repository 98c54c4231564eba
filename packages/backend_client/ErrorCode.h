#pragma once

#include <string_view>

namespace packages::backend_client {

/// The error codes a call can end with. The numbered service codes are the backend's own; `Unknown`,
/// `ConnectionError` and `JsonParseError` are the client's.
enum class ErrorCode {
  Success = 0,
  Unknown = 1,
  ConnectionError = 2,
  JsonParseError = 3,
  InvalidParams = 1000,
  AccountNotFound = 1001,
  AccountAlreadyLinked = 1011,
  LinkedAccountAlreadyClaimed = 1012,
  InvalidSocialToken = 1013,
  AccountNotLinked = 1014,
  InvalidRequestBody = 1071,
  NotAuthenticated = 1074,
  InternalServerError = 1110,
  ServiceUnavailable = 1123,
  UnknownOperation = 1132,
  RequestTooLarge = 1133,
  AccountDeleted = 1322,
};

/// The code's name ("AccountNotFound"); "Unknown" for a number this client does not know.
std::string_view ErrorCodeName(ErrorCode code);

}  // namespace packages::backend_client
