#pragma once

#include <exception>
#include <string_view>
#include <utility>

namespace engine {

namespace detail {
void LogContainedException(std::string_view context, std::exception_ptr error) noexcept;
}

/// Runs a call into component or game code. An exception it throws is logged to the exception channel, naming the
/// context, and goes no further: the frame goes on with the next call. Returns false when the call threw.
template <class F>
bool SafeCall(std::string_view context, F&& call) noexcept {
  try {
    std::forward<F>(call)();
    return true;
  } catch (...) {
    detail::LogContainedException(context, std::current_exception());
    return false;
  }
}

}  // namespace engine
