/*
 * Reports success from within `Init` itself, and otherwise keeps only a counter and a flag for
 * tests to read.
 */
#include "app/common/InstantRewardsSdk.h"

#include "engine/diagnostics/Log.h"

namespace leaprun_app {

void InstantRewardsSdk::Init(std::function<void()> success, std::function<void(const std::exception&)> /*error*/) {
  // Counted first, so code run by `success` already sees this start.
  ++initCalls_;
  if (success) success();
}

void InstantRewardsSdk::SetBannerShown(bool shown) {
  bannerShown_ = shown;
  engine::Log::Info("rewards SDK: banner {} (no banner is built)", shown ? "shown" : "hidden");
}

void InstantRewardsSdk::ShowRateUsWindow() {
  engine::Log::Info("rewards SDK: rate-us window asked for (none is built)");
}

}  // namespace leaprun_app
