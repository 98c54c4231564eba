#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"

/// A developer button that shows a rewarded advert with no reward. Its object stays active only in a development
/// build.
class ShowRewardAd : public engine::Behaviour {
  ENGINE_TYPE(ShowRewardAd)

  /// Through the advert bridge (the default), else straight from the rewards SDK with an interstitial after it.
  bool isShowFromManger = true;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("isShowFromManger", isShowFromManger);
  }
  void Awake() override;
  void ShowReward();
};
