/*
 * Builds the reply envelope: code and status are present either way, while the other members
 * depend on success, so an error carries no data.
 */
#include "backend/service/ServiceResponse.h"

namespace backend {

engine::Json ServiceResponse::Envelope() const {
  engine::Json envelope;
  envelope["code"] = HttpStatusOf(error);
  if (Ok()) {
    envelope["status"] = "OK";
    envelope["data"] = data;
  } else {
    envelope["status"] = "Error";
    envelope["error"] = std::string(ErrorName(error));
    envelope["errorCode"] = static_cast<int>(error);
    envelope["errorMessage"] = errorMessage;
  }
  return envelope;
}

}  // namespace backend
