#pragma once

#include <stdexcept>
#include <string>

#include "backend/service/ErrorCode.h"

namespace backend {

/// Refuses a request: the operation stops and the caller gets `code` with `message`.
class ServiceError : public std::runtime_error {
 public:
  ServiceError(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}

  ErrorCode Code() const { return code_; }

 private:
  ErrorCode code_;
};

}  // namespace backend
