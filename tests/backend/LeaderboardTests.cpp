/*
 * Checks the order and the positions of the global, around-player and friend leaderboards on both
 * store engines. SetUp signs in five players and posts their values in a set order, moving the
 * clock each time, because the time a value was reached settles ties. Ranking turns an answer into
 * short text rows, so that a test can compare a whole board at once.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BackendFixture.h"

namespace backend_testing {
namespace {

using engine::Json;

// Five players post "wins" one after another, a millisecond apart:
//   ana 30, ben 50, cid 30, dot 10, eve 50
// Ranked: ben and eve tie at 50 (ben reached it first), then ana and cid at 30 (ana first), then dot.
class LeaderboardTests : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    if (IsSkipped()) return;
    // A vector and not a map, since the order of posting decides who is ahead in a tie.
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, int>>{{"ana", 30}, {"ben", 50}, {"cid", 30}, {"dot", 10}, {"eve", 50}}) {
      tickets[name] = Login(name);
      Call("UpdateUserTitleDisplayName", {{"DisplayName", name + "-name"}}, tickets[name]);
      Post(name, value);
    }
  }

  void Post(const std::string& player, int value) {
    // Gives each post a millisecond of its own; with equal times the order of ties would not be
    // determined by who came first.
    ++now;
    // The braces build a list holding one object, as the operation takes several statistics at
    // once.
    const auto response = Call("UpdatePlayerStatistics",
                               {{"Statistics", {{{"StatisticName", "wins"}, {"Value", value}}}}}, tickets[player]);
    ASSERT_TRUE(response.Ok()) << response.errorMessage;
  }

  // "name@position=value" rows of a leaderboard answer.
  std::vector<std::string> Ranking(const std::string& operation, const Json& body, const std::string& player) {
    const auto response = Call(operation, body, tickets[player]);
    EXPECT_TRUE(response.Ok()) << response.errorMessage;
    std::vector<std::string> rows;
    for (const Json& row : response.data["Leaderboard"]) {
      std::string name = row["DisplayName"];
      // Undoes the suffix added in SetUp: "ana-name" becomes "ana".
      name = name.substr(0, name.find('-'));
      EXPECT_EQ(row["Profile"]["PlayerId"], row["PlayFabId"]);
      rows.push_back(name + "@" + std::to_string(row["Position"].get<int>()) + "=" +
                     std::to_string(row["StatValue"].get<int>()));
    }
    return rows;
  }

  std::map<std::string, std::string> tickets;
};

using Rows = std::vector<std::string>;

TEST_P(LeaderboardTests, GlobalRanksHighestFirstAndTiesByWhoReachedTheValueFirst) {
  EXPECT_EQ(Ranking("GetLeaderboard", {{"StatisticName", "wins"}, {"MaxResultsCount", 100}}, "dot"),
            (Rows{"ben@0=50", "eve@1=50", "ana@2=30", "cid@3=30", "dot@4=10"}));
  // Positions count from the top of the whole board, not from the page: the first row returned
  // here is still at 1.
  EXPECT_EQ(Ranking("GetLeaderboard", {{"StatisticName", "wins"}, {"StartPosition", 1}, {"MaxResultsCount", 2}}, "dot"),
            (Rows{"eve@1=50", "ana@2=30"}));
  // A statistic nobody has posted is an empty board, not an error.
  EXPECT_TRUE(Ranking("GetLeaderboard", {{"StatisticName", "losses"}}, "dot").empty());
}

TEST_P(LeaderboardTests, PostingTheSameValueAgainKeepsThePlaceAChangeLosesIt) {
  // This post is later than eve's, so ben stays first only if an unchanged value keeps its old
  // time.
  Post("ben", 50);
  EXPECT_EQ(Ranking("GetLeaderboard", {{"StatisticName", "wins"}, {"MaxResultsCount", 2}}, "ana"),
            (Rows{"ben@0=50", "eve@1=50"}));
  // Going to 49 and back makes ben reach 50 after eve did, so the two swap places.
  Post("ben", 49);
  Post("ben", 50);
  EXPECT_EQ(Ranking("GetLeaderboard", {{"StatisticName", "wins"}, {"MaxResultsCount", 2}}, "ana"),
            (Rows{"eve@0=50", "ben@1=50"}));
}

TEST_P(LeaderboardTests, AroundThePlayerCentresTheirRow) {
  // Three rows around position 2 are positions 1 to 3.
  EXPECT_EQ(Ranking("GetLeaderboardAroundPlayer", {{"StatisticName", "wins"}, {"MaxResultsCount", 3}}, "ana"),
            (Rows{"eve@1=50", "ana@2=30", "cid@3=30"}));
  EXPECT_EQ(Ranking("GetLeaderboardAroundPlayer", {{"StatisticName", "wins"}, {"MaxResultsCount", 1}}, "cid"),
            (Rows{"cid@3=30"}));
  // Nothing ranks above ben, so the window slides down to positions 0 to 2 instead of getting
  // shorter.
  EXPECT_EQ(Ranking("GetLeaderboardAroundPlayer", {{"StatisticName", "wins"}, {"MaxResultsCount", 3}}, "ben"),
            (Rows{"ben@0=50", "eve@1=50", "ana@2=30"}));
  // The request's player id does not choose whose row is centred.
  EXPECT_EQ(Ranking("GetLeaderboardAroundPlayer",
                    {{"StatisticName", "wins"}, {"MaxResultsCount", 1}, {"PlayFabId", PlayerIdOf("ben")}}, "dot"),
            (Rows{"dot@4=10"}));
  // fay has posted no value and so has no row to centre on.
  tickets["fay"] = Login("fay");
  EXPECT_TRUE(Ranking("GetLeaderboardAroundPlayer", {{"StatisticName", "wins"}}, "fay").empty());
}

TEST_P(LeaderboardTests, FriendsRankAmongThemselvesAndDeletedPlayersLeave) {
  // Both friendships are added from dot's side, yet cid's board below shows dot too: a friendship
  // counts in both directions. It does not reach further, so eve is not on cid's board.
  ASSERT_TRUE(store->AddFriends(PlayerIdOf("dot"), PlayerIdOf("cid")));
  ASSERT_TRUE(store->AddFriends(PlayerIdOf("dot"), PlayerIdOf("eve")));
  EXPECT_EQ(Ranking("GetFriendLeaderboard", {{"StatisticName", "wins"}, {"IncludeFacebookFriends", true}}, "dot"),
            (Rows{"eve@0=50", "cid@1=30", "dot@2=10"}));
  EXPECT_EQ(Ranking("GetFriendLeaderboard", {{"StatisticName", "wins"}}, "cid"), (Rows{"cid@0=30", "dot@1=10"}));

  // The players below a deleted one move up: eve from 1 to 0, ana from 2 to 1.
  ASSERT_TRUE(store->DeletePlayer(PlayerIdOf("ben"), now));
  EXPECT_EQ(Ranking("GetLeaderboard", {{"StatisticName", "wins"}, {"MaxResultsCount", 2}}, "dot"),
            (Rows{"eve@0=50", "ana@1=30"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, LeaderboardTests, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

}  // namespace
}  // namespace backend_testing
