/*
 * Wraps a message in an exception pointer and reads it back by rethrowing, as the pointer gives no
 * direct access to its exception.
 */
#include "core/promises/Error.h"

#include <stdexcept>
#include <utility>

namespace Corvane::Core {
Error MakeError(std::string message) { return std::make_exception_ptr(std::runtime_error(std::move(message))); }

std::string ErrorMessage(const Error& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "unknown error";
  }
}
}  // namespace Corvane::Core
