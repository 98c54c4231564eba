/*
 * Fails every start within the call, passing the stored reason as a `runtime_error`.
 */
#include "app/common/OfflineRewardsSdk.h"

#include <stdexcept>

namespace leaprun_app {

void OfflineRewardsSdk::Init(std::function<void()> /*success*/, std::function<void(const std::exception&)> error) {
  if (error) error(std::runtime_error(reason_));
}

}  // namespace leaprun_app
