/*
 * Checks how the amounts on the wheel are drawn up: the first possible reward once, then the
 * consolation amounts from low to high, repeated until the wheel is full, all in a shuffled order.
 * Settings that leave nothing to repeat must still come back with an answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rewards/fortunewheel/FortuneWheelFaces.h"
#include "support/EngineFixture.h"

namespace {

using ZentavoSDK::FortuneWheel::FortuneWheelFaces;
using ZentavoSDK::Lottery::Configs::InstantLotteryConfig;

class FortuneWheelFacesTests : public testing_support::EngineFixture {
 protected:
  static InstantLotteryConfig Wheel(std::int32_t low, std::int32_t high) {
    InstantLotteryConfig wheel;
    wheel.id = "fortune_wheel";
    wheel.possibleRewards = {{100, 10}, {500, 1}};
    wheel.minConsolatoryPrize = low;
    wheel.maxConsolatoryPrize = high;
    return wheel;
  }

  static std::vector<std::int32_t> Sorted(std::vector<std::int32_t> faces) {
    std::sort(faces.begin(), faces.end());
    return faces;
  }
};

TEST_F(FortuneWheelFacesTests, TheFirstPrizeAndTheConsolationsCycledFillTheFacesShuffled) {
  const InstantLotteryConfig wheel = Wheel(1, 3);
  const std::vector<std::int32_t> first = FortuneWheelFaces::Of(&wheel, 8);
  EXPECT_EQ(Sorted(first), (std::vector<std::int32_t>{1, 1, 1, 2, 2, 3, 3, 100})) << "100, 1, 2, 3, 1, 2, 3, 1";
  // A single redraw may repeat the same order by chance (these faces have 1680 distinct ones), so
  // up to ten are tried.
  bool reshuffled = false;
  for (int i = 0; i < 10 && !reshuffled; ++i) reshuffled = FortuneWheelFaces::Of(&wheel, 8) != first;
  EXPECT_TRUE(reshuffled) << "each drawing shuffles again";
}

TEST_F(FortuneWheelFacesTests, SettingsThatCannotFillTheFacesEndWithoutLooping) {
  // The range from 4 to 3 holds no amount, so only the first reward is left and the result is
  // shorter than the 8 asked for.
  const InstantLotteryConfig inverted = Wheel(4, 3);
  EXPECT_EQ(FortuneWheelFaces::Of(&inverted, 8), (std::vector<std::int32_t>{100})) << "no consolation faces";
  EXPECT_TRUE(FortuneWheelFaces::Of(nullptr, 8).empty());
  EXPECT_TRUE(Logs().Contains("Lottery config not found! Make sure you have uploaded LotteryConfig to Playfab!"));
}

}  // namespace
