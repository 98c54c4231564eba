/*
 * Maps the service's error codes to their wire names and to HTTP statuses. The two switches are
 * separate, so a new code needs a look at both.
 */
#include "backend/service/ErrorCode.h"

namespace backend {

// The switch has no default, so compilers can warn when a code lacks a name. A value outside the
// enum gets "UnknownError".
std::string_view ErrorName(ErrorCode code) {
  switch (code) {
    case ErrorCode::Success:
      return "Success";
    case ErrorCode::InvalidParams:
      return "InvalidParams";
    case ErrorCode::AccountNotFound:
      return "AccountNotFound";
    case ErrorCode::AccountAlreadyLinked:
      return "AccountAlreadyLinked";
    case ErrorCode::LinkedAccountAlreadyClaimed:
      return "LinkedAccountAlreadyClaimed";
    case ErrorCode::InvalidSocialToken:
      return "InvalidSocialToken";
    case ErrorCode::AccountNotLinked:
      return "AccountNotLinked";
    case ErrorCode::InvalidRequestBody:
      return "InvalidRequestBody";
    case ErrorCode::NotAuthenticated:
      return "NotAuthenticated";
    case ErrorCode::InternalServerError:
      return "InternalServerError";
    case ErrorCode::ServiceUnavailable:
      return "ServiceUnavailable";
    case ErrorCode::UnknownOperation:
      return "UnknownOperation";
    case ErrorCode::RequestTooLarge:
      return "RequestTooLarge";
    case ErrorCode::AccountDeleted:
      return "AccountDeleted";
  }
  return "UnknownError";
}

int HttpStatusOf(ErrorCode code) {
  switch (code) {
    case ErrorCode::Success:
      return 200;
    case ErrorCode::NotAuthenticated:
      return 401;
    case ErrorCode::UnknownOperation:
      return 404;
    case ErrorCode::RequestTooLarge:
      return 413;
    case ErrorCode::InternalServerError:
      return 500;
    case ErrorCode::ServiceUnavailable:
      return 503;
    // The remaining codes, AccountNotFound and AccountDeleted among them, go out as 400, and the
    // code in the envelope tells them apart. A new code also gets 400 until it has a case here.
    default:
      return 400;
  }
}

}  // namespace backend
