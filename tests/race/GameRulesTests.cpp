/*
 * Checks the season and map rules of `GameRules` by calling its static functions with plain values
 * and comparing the results. The tests share no fixture and no state, so they can run in any
 * order. The bonus rule is driven by a table of cases, the popup and map-order rules by single
 * calls.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "race/flow/GameRules.h"

namespace race_tests {
namespace {

TEST(GameRulesTest, BonusLevelIsDueAtTheFirstStageOfEveryBonusSeasonUntilPlayed) {
  struct Case {
    const char* name;
    int season, stage, frequency, lastPlayed;
    bool restart, due;
  };
  // The last bonus is measured against the seasons finished, `season - 1`: in season 3 a last
  // played 0 is below 2 and the bonus is due, while 2 is not below 2. `restart` lifts that check
  // but not the frequency check.
  const Case cases[] = {
      {"season 1 opens with one", 1, 0, 2, 0, false, false},  // nothing finished yet: last played 0 is not < 0
      {"season 3, frequency 2", 3, 0, 2, 0, false, true},
      {"season 4 is no bonus season", 4, 0, 2, 0, false, false},
      {"every season with frequency 1", 4, 0, 1, 0, false, true},
      {"only at the first stage", 3, 1, 2, 0, false, false},
      {"already played this season", 3, 0, 2, 2, false, false},
      {"played, but asked again", 3, 0, 2, 2, true, true},
      {"frequency 0 means never", 3, 0, 0, 0, true, false},
      {"a negative frequency means never", 3, 0, -2, 0, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameRules::IsBonusDue(c.season, c.stage, c.frequency, c.lastPlayed, c.restart), c.due) << c.name;
  }
}

TEST(GameRulesTest, MapPopupNeedsAFixedOrderWithAMapLeft) {
  EXPECT_TRUE(GameRules::ShowsMapPopup(2, 15, false));
  EXPECT_FALSE(GameRules::ShowsMapPopup(15, 15, false)) << "the order has no map for the coming season";
  EXPECT_FALSE(GameRules::ShowsMapPopup(2, 15, true)) << "random maps have no next map to offer";
  EXPECT_FALSE(GameRules::ShowsMapPopup(1, 0, false));
}

TEST(GameRulesTest, MapOrderKeepsPlayableIdsAndTheFirstOpenMapFollowsIt) {
  // "x" is no number, 0 lies below the first id and 16 above the last of 15, so all three drop
  // out. The rest keep their written order, not a sorted one.
  const std::vector<MapId> order = GameRules::ParseMapOrder("3, 1,x,0,16,2", 15);
  EXPECT_EQ(order, (std::vector<MapId>{MapId(3), MapId(1), MapId(2)}));
  EXPECT_EQ(GameRules::FirstOpenMap(order, {}), MapId(3));
  // Done indices 2 and 0 stand for ids 3 and 1, which leaves id 2.
  EXPECT_EQ(GameRules::FirstOpenMap(order, {MapIndex(2), MapIndex(0)}), MapId(2)) << "ids are 1-based, done 0-based";
  EXPECT_EQ(GameRules::FirstOpenMap(order, {MapIndex(0), MapIndex(1), MapIndex(2)}), std::nullopt);
  EXPECT_EQ(GameRules::FirstOpenMap({}, {}), std::nullopt);
}

}  // namespace
}  // namespace race_tests
