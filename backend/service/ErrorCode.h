#pragma once

#include <string_view>

namespace backend {

/// The error codes of the service's answers. `AccountNotFound`, `ServiceUnavailable` and `AccountDeleted` are the
/// codes the game's client reads; the others name what was wrong with a request.
enum class ErrorCode {
  Success = 0,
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

/// The code's name as the wire carries it ("AccountNotFound").
std::string_view ErrorName(ErrorCode code);

/// The HTTP status an answer with this code is sent with.
int HttpStatusOf(ErrorCode code);

}  // namespace backend
