/*
 * Rethrows a contained exception to learn its type: a standard one is logged as an error with its
 * context, then as an exception.
 */
#include "engine/core/SafeCall.h"

#include "engine/diagnostics/Log.h"

namespace engine::detail {

void LogContainedException(std::string_view context, std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error(fmt::format("Exception in {}: {}", context, e.what()));
    Log::Exception(e);
  } catch (...) {
    Log::Error(fmt::format("Exception in {}: unknown exception", context));
  }
}

}  // namespace engine::detail
