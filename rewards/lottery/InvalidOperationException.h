#pragma once

#include <stdexcept>

namespace ZentavoSDK::Lottery {
/// An operation asked at a time it cannot run: before the lotteries are ready, or a server call that failed.
class InvalidOperationException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
}  // namespace ZentavoSDK::Lottery
