#pragma once

#include <stdexcept>

namespace packages::backend_client {

/// Thrown by a call that needs a session when the client holds none: the call is not sent and neither of its
/// callbacks runs.
class NotLoggedInError : public std::logic_error {
 public:
  NotLoggedInError() : std::logic_error("Must be logged in to call this method") {}
};

}  // namespace packages::backend_client
