/*
 * Maps each named error code to its text through one switch; the views point at string literals,
 * so they stay valid for the whole run and callers need not copy them.
 */
#include "packages/backend_client/ErrorCode.h"

namespace packages::backend_client {

std::string_view ErrorCodeName(ErrorCode code) {
  // There is no default case, so a compiler that checks enum switches can point out an enumerator
  // added without a name here.
  switch (code) {
    case ErrorCode::Success:
      return "Success";
    case ErrorCode::Unknown:
      return "Unknown";
    case ErrorCode::ConnectionError:
      return "ConnectionError";
    case ErrorCode::JsonParseError:
      return "JsonParseError";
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
  // Reached by a value with no enumerator, such as 1500 cast to ErrorCode, which the enum's int
  // base can hold.
  return "Unknown";
}

}  // namespace packages::backend_client
