/*
 * Drives the leaderboard window through fake boards and checks the rows, the loading mark, the
 * player's row and the friends switch. A fake board records each request for entries as a pending
 * promise, and the test resolves these promises when and in whatever order it likes, which makes
 * late replies easy to stage. The fixture opens the window with a list of boards, lets the UI
 * settle and reads the result back from the objects under the window's panel. Entries handed to
 * the window are raw pointers owned by the board that made them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../account/AccountFixture.h"
#include "core/interfaces/ILeaderboard.h"
#include "core/interfaces/LeaderboardPlayerEntry.h"
#include "ui/leaderboards/LeaderboardEntryView.h"
#include "ui/leaderboards/LeaderboardWindow.h"
#include "ui/lists/InfiniteElementSet.h"
#include "ui/widgets/Toolbar.h"

using namespace ui_tests;
using Corvane::Core::LeaderboardPlayerEntry;
using Corvane::Utils::UI::LeaderboardWindow;
using Entries = std::vector<LeaderboardPlayerEntry*>;

namespace {
/// A board whose fetches stay pending until the test answers them, in any order.
class FakeLeaderboard final : public Corvane::Core::ILeaderboard {
 public:
  explicit FakeLeaderboard(std::string id) : id(std::move(id)) {}

  bool EntriesInSync() const override { return inSync; }
  Corvane::Core::HandlerList<>& OnPlayerEntryUpdated() override { return updated.Subscribers(); }
  std::string GetId() const override { return id; }
  std::string GetTitle() const override { return "#" + id; }
  // Each call adds its own promise to the list, so an earlier request can still be answered after
  // a later one. The friends flag is kept beside it for the test to check.
  Ref<Corvane::Core::IPromise<Entries>> FetchEntries(bool isFriendsOnly) override {
    fetches.push_back({isFriendsOnly, Promise<Entries>::Create()});
    return fetches.back().reply;
  }
  Entries GetPlayers() override { return players; }
  LeaderboardPlayerEntry* GetPlayerEntry() override { return playerEntry; }
  Ref<Corvane::Core::IPromise<LeaderboardPlayerEntry*>> FetchPlayerEntry() override {
    // Only the newest request is kept here; a second call replaces the promise a test would
    // resolve.
    playerFetch = Promise<LeaderboardPlayerEntry*>::Create();
    return playerFetch;
  }
  void TryPostScore() override {}
  Ref<Corvane::Core::IPromise<>> PostScore() override { return Promise<>::Resolved(); }

  /// `count` entries named "<id>-1", "<id>-2", ...
  Entries Make(int count, const std::string& prefix = "") {
    Entries made;
    for (int i = 1; i <= count; ++i) {
      // The board keeps ownership and the result holds plain pointers. They stay valid as the
      // vector grows, because only the unique_ptrs move and not the entries, and nothing is
      // removed from the vector during the board's life.
      owned.push_back(std::make_unique<LeaderboardPlayerEntry>());
      owned.back()->SetPosition(i);
      owned.back()->SetDisplayName((prefix.empty() ? id : prefix) + "-" + std::to_string(i));
      // Scores fall as positions rise: position 1 gets "999" and position 2 gets "998".
      owned.back()->SetScore(std::to_string(1000 - i));
      made.push_back(owned.back().get());
    }
    return made;
  }
  void RaiseUpdated() { updated.Raise(); }

  struct Fetch {
    bool friendsOnly;
    Ref<Promise<Entries>> reply;
  };
  std::string id;
  bool inSync = true;
  Entries players;
  LeaderboardPlayerEntry* playerEntry = nullptr;
  std::vector<Fetch> fetches;
  Ref<Promise<LeaderboardPlayerEntry*>> playerFetch;
  std::vector<std::unique_ptr<LeaderboardPlayerEntry>> owned;

 private:
  Corvane::Core::EventSource<> updated;
};

class LeaderboardWindowTest : public AccountFixture {
 protected:
  void SetUp() override { BootWith(); }

  LeaderboardWindow* Open(std::vector<Corvane::Core::ILeaderboard*> boards) {
    manager->Show<LeaderboardWindow, std::vector<Corvane::Core::ILeaderboard*>>(std::move(boards));
    // Show alone is not enough to read the window; the pending UI work is run before its pointer
    // is fetched.
    Settle();
    return Get<LeaderboardWindow>();
  }
  /// The names on the rows in use, top first.
  std::vector<std::string> Rows() {
    std::vector<std::string> names;
    auto* list = Find(PathIn<LeaderboardWindow>("Panel/List"))->GetComponent<Corvane::Utils::UI::InfiniteElementSet>();
    // Only active elements are read, so rows the list keeps but does not use are left out.
    for (auto* row : list->GetActiveElements<Corvane::Utils::UI::LeaderboardEntryView>())
      names.push_back(row->Value()->DisplayName());
    return names;
  }
  bool Loading() { return Active<LeaderboardWindow>("Panel/Loading"); }
  bool PlayerShown() { return Active<LeaderboardWindow>("Panel/Player"); }
  Corvane::Utils::UI::Toolbar* Tabs() {
    return Find(PathIn<LeaderboardWindow>("Panel/Tabs"))->GetComponent<Corvane::Utils::UI::Toolbar>();
  }

  FakeLeaderboard weekly{"weekly"};
  FakeLeaderboard allTime{"all_time"};
};

// Cached entries may replace a fetch only if the board is in sync and has at least one. Each of
// the two failing conditions gets its own case, and both must lead to exactly one request.
TEST_F(LeaderboardWindowTest, CachedPlayersShowAtOnceOnlyWhenInSyncAndNotEmpty) {
  struct Case {
    const char* name;
    bool inSync;
    int cached;
    bool fetches;
  };
  const std::vector<Case> cases = {
      {"in sync", true, 3, false}, {"out of sync", false, 3, true}, {"nothing cached", true, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one board, so requests from the previous case must go before they are
    // counted again.
    weekly.fetches.clear();
    weekly.inSync = c.inSync;
    weekly.players = weekly.Make(c.cached, "cached");
    Open({&weekly});
    // This has to be an ASSERT: calling back() on an empty list below would be undefined
    // behaviour.
    ASSERT_EQ(weekly.fetches.size(), c.fetches ? 1U : 0U);
    EXPECT_EQ(Loading(), c.fetches);
    if (c.fetches) {
      // The out-of-sync board holds three cached entries here, yet none may appear while the
      // request is pending.
      EXPECT_TRUE(Rows().empty());
      weekly.fetches.back().reply->Resolve(weekly.Make(2, "fetched"));
      EXPECT_FALSE(Loading());
      EXPECT_EQ(Rows(), (std::vector<std::string>{"fetched-1", "fetched-2"}));
    } else {
      EXPECT_EQ(Rows(), (std::vector<std::string>{"cached-1", "cached-2", "cached-3"}));
    }
    manager->HideAll();
    Settle();
  }
}

TEST_F(LeaderboardWindowTest, OnlyTheReplyThatStillMatchesTheSelectionIsShown) {
  // Being out of sync forces a request on each selection, which gives the test promises to answer
  // in the wrong order.
  weekly.inSync = false;
  allTime.inSync = false;
  Open({&weekly, &allTime});
  ASSERT_EQ(weekly.fetches.size(), 1U);
  Tabs()->SetSelected(1);
  ASSERT_EQ(allTime.fetches.size(), 1U);
  // The selected tab is answered first, then the one left behind. If the late reply were accepted,
  // the rows would be the three weekly ones.
  allTime.fetches.back().reply->Resolve(allTime.Make(2));
  weekly.fetches.back().reply->Resolve(weekly.Make(3));  // late, for a tab no longer selected
  EXPECT_EQ(Rows(), (std::vector<std::string>{"all_time-1", "all_time-2"}));

  // Back on the first tab: a fetch for it, and a global reply that arrives after the switch to friends is dropped.
  linking->linked = true;
  Tabs()->SetSelected(0);
  ASSERT_EQ(weekly.fetches.size(), 2U);
  // The account is already linked, so the switch sends its request at once instead of waiting for
  // a login.
  Get<LeaderboardWindow>()->SetLeaderboardTypeAsFriendsOnly(true);
  ASSERT_EQ(weekly.fetches.size(), 3U);
  EXPECT_TRUE(weekly.fetches.back().friendsOnly);
  weekly.fetches.back().reply->Resolve(weekly.Make(1, "friend"));
  // Index 0 is the request from opening, 1 the one from returning to the tab and 2 the friends
  // request. Number 1 is answered last and must not replace the "friend-1" row.
  weekly.fetches[1].reply->Resolve(weekly.Make(4, "global"));
  EXPECT_EQ(Rows(), std::vector<std::string>{"friend-1"});
  EXPECT_FALSE(Loading());
}

TEST_F(LeaderboardWindowTest, ThePlayersRowIsHiddenUntilThereIsAnEntryToShow) {
  Open({&weekly});
  EXPECT_FALSE(PlayerShown());
  ASSERT_TRUE(weekly.playerFetch);
  // A fetch that succeeds with a null entry means there is no player to show, so the row stays
  // hidden.
  weekly.playerFetch->Resolve(nullptr);
  EXPECT_FALSE(PlayerShown());

  weekly.playerEntry = weekly.Make(1, "me").front();
  // Changing the field alone tells the window nothing; it reads the entry again when the event is
  // raised.
  weekly.RaiseUpdated();
  EXPECT_TRUE(PlayerShown());
  EXPECT_EQ(TextOf<LeaderboardWindow>("Panel/Player/Name"), "me-1");
  EXPECT_EQ(TextOf<LeaderboardWindow>("Panel/Player/Position"), "1");
  weekly.playerEntry = nullptr;
  weekly.RaiseUpdated();
  EXPECT_FALSE(PlayerShown());
}

TEST_F(LeaderboardWindowTest, FriendsOnlyWaitsForTheLinkAndThenFetchesEveryBoard) {
  Open({&weekly, &allTime});
  // Opening has already requested the weekly entries, since that board has none cached, so later
  // checks count from this number.
  const std::size_t weeklyFetches = weekly.fetches.size();
  ASSERT_TRUE(Tap(PathIn<LeaderboardWindow>("Panel/Friends")));
  EXPECT_EQ(linking->calls, std::vector<std::string>{"LinkAccount"});
  // The mode changes at once, but no request goes out until the link is answered.
  EXPECT_EQ(weekly.fetches.size(), weeklyFetches);
  EXPECT_TRUE(Get<LeaderboardWindow>()->IsCurrentlyFriendsOnly());

  linking->link->Resolve(MakeFacebookProfile("Ann"));
  ASSERT_EQ(weekly.fetches.size(), weeklyFetches + 1);
  // The second tab was never selected, so its single request can only come from the switch to
  // friends.
  ASSERT_EQ(allTime.fetches.size(), 1U);
  EXPECT_TRUE(weekly.fetches.back().friendsOnly);
  EXPECT_TRUE(allTime.fetches.back().friendsOnly);
  EXPECT_TRUE(Active<LeaderboardWindow>("Panel/Global"));
  EXPECT_FALSE(Active<LeaderboardWindow>("Panel/Friends"));
}

TEST_F(LeaderboardWindowTest, ASecondShowLeavesOneSubscriptionOfEachKind) {
  Corvane::Utils::UI::Toolbar* tabs = nullptr;
  std::size_t tabHandlers = 0;
  // Shows and hides the window twice, then opens it a third time. A handler added on each show
  // without being removed would push the counts above those of the first show.
  for (int show = 0; show < 2; ++show) {
    Open({&weekly});
    tabs = Tabs();
    // The first show sets the baseline, so the test need not know how many handlers the toolbar
    // has for its own use.
    if (show == 0) tabHandlers = tabs->SelectedTab().OnValueChanged().HandlerCount();
    manager->HideAll();
    Settle();
    EXPECT_EQ(weekly.OnPlayerEntryUpdated().HandlerCount(), 0U);
  }
  Open({&weekly});
  // The toolbar pointer comes from the second pass, so this line relies on the window outliving
  // HideAll.
  EXPECT_EQ(tabs->SelectedTab().OnValueChanged().HandlerCount(), tabHandlers);
  EXPECT_EQ(weekly.OnPlayerEntryUpdated().HandlerCount(), 1U);
  for (const char* button : {"Panel/Friends", "Panel/Global"}) {
    EXPECT_EQ(Find(PathIn<LeaderboardWindow>(button))->GetComponent<engine::Button>()->OnClick().ListenerCount(), 1U)
        << button;
  }
}

TEST_F(LeaderboardWindowTest, AnEmptyBoardListShowsAnEmptyWindow) {
  Open({});
  EXPECT_TRUE(Get<LeaderboardWindow>()->IsShown());
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(PlayerShown());
  EXPECT_FALSE(Loading());
}

class LeaderboardWithoutLinkingTest : public LeaderboardWindowTest {
 protected:
  void SetUp() override { BootWith(true, false, true); }
};

TEST_F(LeaderboardWithoutLinkingTest, WithoutTheSocialModuleTheFriendsSwitchIsDisabled) {
  Open({&weekly});
  const std::size_t fetches = weekly.fetches.size();
  EXPECT_FALSE(Find(PathIn<LeaderboardWindow>("Panel/Friends"))->GetComponent<engine::Button>()->Interactable());
  // The call goes past the disabled button straight to the window, which must refuse the mode
  // itself and send no request.
  Get<LeaderboardWindow>()->SetLeaderboardTypeAsFriendsOnly(true);
  EXPECT_FALSE(Get<LeaderboardWindow>()->IsCurrentlyFriendsOnly());
  EXPECT_EQ(weekly.fetches.size(), fetches);
}
}  // namespace
