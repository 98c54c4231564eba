#pragma once

#include <string>

#include "backend/service/ErrorCode.h"
#include "engine/json/Json.h"

namespace backend {

/// One request to the service: the operation's name ("LoginWithCustomID"), its JSON body as received, and the
/// session ticket it carries (empty for none).
struct ServiceRequest {
  std::string operation;
  std::string body;
  std::string sessionTicket;
};

/// The service's answer: `data` on success, else an error code and message.
struct ServiceResponse {
  ErrorCode error = ErrorCode::Success;
  std::string errorMessage;
  engine::Json data = engine::Json::object();

  bool Ok() const { return error == ErrorCode::Success; }

  /// The envelope both transports carry: {"code":200,"status":"OK","data":{...}} on success, else
  /// {"code":<http status>,"status":"Error","error":<name>,"errorCode":<code>,"errorMessage":<text>}.
  engine::Json Envelope() const;
};

}  // namespace backend
