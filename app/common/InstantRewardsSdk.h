#pragma once

#include "race/bridges/IZentavo.h"

namespace leaprun_app {

/// A stand-in for the rewards SDK, for tests whose subject is not the SDK (`RaceSession::UseRewardsSdk`): its start
/// succeeds at once, it is never connected to the backend, it has no banner to show and its rate-us window never
/// opens. Every call is logged, so a run's log shows what the game asked of the SDK.
class InstantRewardsSdk final : public IZentavo {
 public:
  void Init(std::function<void()> success, std::function<void(const std::exception&)> error) override;
  bool IsConnected() const override { return false; }
  void SetBannerShown(bool shown) override;
  void ShowRateUsWindow() override;

  /// Whether the game last asked for the banner to show.
  bool BannerShown() const { return bannerShown_; }
  /// How many times the game started the SDK.
  int InitCalls() const { return initCalls_; }

 private:
  bool bannerShown_ = false;
  int initCalls_ = 0;
};

}  // namespace leaprun_app
