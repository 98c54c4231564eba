#pragma once

#include <string>
#include <utility>

#include "race/bridges/IZentavo.h"

namespace leaprun_app {

/// The rewards SDK when what it runs over could not start (the embedded backend): every start fails at once with the
/// reason, so the loading panel logs it once and the game plays offline, without booting modules that would each
/// fail on their own.
class OfflineRewardsSdk final : public IZentavo {
 public:
  explicit OfflineRewardsSdk(std::string reason) : reason_(std::move(reason)) {}

  void Init(std::function<void()> success, std::function<void(const std::exception&)> error) override;
  bool IsConnected() const override { return false; }
  void SetBannerShown(bool /*shown*/) override {}
  void ShowRateUsWindow() override {}

 private:
  std::string reason_;
};

}  // namespace leaprun_app
