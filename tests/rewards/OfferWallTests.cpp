/*
 * Checks the offer wall's logic without any view: statuses, fetching, the accept, delete and claim
 * operations, and which store addresses are opened. A test starts a wall, calls an operation, and
 * then answers the held request, which settles the returned promise. Time is the fixture's plain
 * number that the wall reads through a callback, so assigning it moves the wall's clock. A
 * successful fetch starts a 10 s window in which further fetches keep the list and send nothing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "OfferWallFakes.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/promises/Error.h"
#include "rewards/offerwall/OfferLinks.h"
#include "rewards/offerwall/ZentavoOfferWall.h"
#include "support/EngineFixture.h"

namespace {

using Corvane::Core::CloudScriptResponseCode;
using Corvane::Core::ErrorMessage;
using Corvane::Core::PromiseState;
using Corvane::SharedData::OfferData;
using Corvane::SharedData::OfferStatus;
using Corvane::Zentavo::ZentavoOfferWall;
using engine::Json;
using rewards_tests::HeldServerFunctions;
using rewards_tests::MakeOffer;
using rewards_tests::OfferJson;
using rewards_tests::RecordingWallet;

// Server time at the start of a test, in Unix seconds; the offers' start times are offsets from
// it.
constexpr std::int64_t Start = 1'766'800'000;

class OfferWallTests : public testing_support::EngineFixture {
 protected:
  OfferWallTests() {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
  }
  ~OfferWallTests() override { Corvane::Core::Dispatcher::ResetForTests(); }

  ZentavoOfferWall::Services Services() {
    ZentavoOfferWall::Services services;
    services.cloudScript = &server;
    services.wallet = &wallet;
    // Captures the fixture and not the number, so a later assignment to now reaches walls that
    // already exist.
    services.serverNow = [this] { return now; };
    return services;
  }

  /// A started offer wall whose first fetch brought `listed`.
  std::unique_ptr<ZentavoOfferWall> Started(const std::vector<OfferData>& listed) {
    auto wall = std::make_unique<ZentavoOfferWall>(Services());
    // Init sends the first fetch and stays pending until the answer below, so both have to happen
    // before the wall is handed out.
    auto init = wall->Init();
    Json offers = Json::array();
    // Keeps the given order, on which tests rely when they index AllOffers.
    for (const OfferData& offer : listed) offers.push_back(OfferJson(offer));
    server.Answer(CloudScriptResponseCode::OK, {{"offers", offers}});
    EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
    return wall;
  }

  /// The addresses opened since `count` had been opened.
  std::vector<std::string> OpenedSince(std::size_t count) {
    // The platform's list covers the whole test, so the count taken before an action separates its
    // addresses from earlier ones.
    const auto& opened = Platform().OpenedUrls();
    return std::vector<std::string>(opened.begin() + static_cast<std::ptrdiff_t>(count), opened.end());
  }

  static std::vector<std::string> Ids(const std::vector<OfferData>& offers) {
    std::vector<std::string> ids;
    for (const OfferData& offer : offers) ids.push_back(offer.config.id);
    return ids;
  }

  HeldServerFunctions server;
  RecordingWallet wallet;
  std::int64_t now = Start;
};

// The order of the checks matters where flags overlap: deleted wins over completed, and completed
// wins over the time limit.
TEST_F(OfferWallTests, StatusAndTimeLeftFollowTheOffersStateAndTheServerClock) {
  struct Case {
    const char* why;
    OfferData offer;
    OfferStatus status;
    std::int64_t secondsLeft;
  };
  // Takes the offer by value, so a case can change its copy in place and the table stays constant.
  const auto with = [](OfferData offer, const std::function<void(OfferData::Data&)>& change) {
    change(offer.data);
    return offer;
  };
  // Time left is start plus limit minus now, and it may go below zero: 7,200 - 7,300 gives -100.
  // It is 0 for an offer that is not accepted, has no limit, or is completed or deleted. A claimed
  // flag without a completed one changes nothing, so 7,200 - 60 leaves 7,140 s in progress.
  const Case cases[] = {
      {"not accepted", MakeOffer("a", 2), OfferStatus::Available, 0},
      {"accepted 7,000 s into a 2 h limit", MakeOffer("a", 2, Start - 7'000), OfferStatus::InProgress, 200},
      {"accepted one second before the limit", MakeOffer("a", 2, Start - 7'199), OfferStatus::InProgress, 1},
      {"at the limit", MakeOffer("a", 2, Start - 7'200), OfferStatus::Expired, 0},
      {"past the limit", MakeOffer("a", 2, Start - 7'300), OfferStatus::Expired, -100},
      {"accepted without a limit, long ago", MakeOffer("a", 0, Start - 90'000'000), OfferStatus::InProgress, 0},
      {"completed past its limit, not claimed",
       with(MakeOffer("a", 2, Start - 9'000), [](auto& d) { d.completed = true; }), OfferStatus::RewardAvailable, 0},
      {"completed and claimed", with(MakeOffer("a", 2, Start - 60), [](auto& d) { d.completed = d.claimed = true; }),
       OfferStatus::Completed, 0},
      {"claimed before it completed", with(MakeOffer("a", 2, Start - 60), [](auto& d) { d.claimed = true; }),
       OfferStatus::InProgress, 7'140},
      {"deleted after completing", with(MakeOffer("a", 2, Start - 60), [](auto& d) { d.completed = d.deleted = true; }),
       OfferStatus::Deleted, 0},
  };
  // Never initialised, as status and time left depend only on the given offer and the clock.
  ZentavoOfferWall wall(Services());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(wall.GetStatus(c.offer), c.status);
    EXPECT_EQ(wall.GetTimeLeft(c.offer), std::chrono::seconds(c.secondsLeft));
  }
}

TEST_F(OfferWallTests, AFetchWithinTenSecondsOfServerTimeOfTheLastSuccessKeepsTheList) {
  auto wall = Started({MakeOffer("first")});
  ASSERT_EQ(server.calls.size(), 1u);
  EXPECT_EQ(server.calls[0].method, "GetOfferWalls");
  EXPECT_TRUE(server.calls[0].args.is_null());
  EXPECT_FALSE(server.calls[0].logStreamEvent);

  now = Start + 5;
  // Inside the window the promise is resolved at once, and the caller cannot tell it from a real
  // fetch.
  EXPECT_EQ(wall->FetchOffersData()->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(server.calls.size(), 1u) << "5 s after the last success";

  // The bound is exact: at 10 s the window is over.
  now = Start + 10;
  auto refetch = wall->FetchOffersData();
  ASSERT_EQ(server.calls.size(), 2u) << "10 s after the last success";
  server.Answer(CloudScriptResponseCode::OK, {{"offers", Json::array({OfferJson(MakeOffer("second"))})}});
  EXPECT_EQ(refetch->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(Ids(wall->GetOffers()), std::vector<std::string>{"second"}) << "the whole list is replaced";
}

// Only a success may start the window; otherwise a lost connection would block the next attempt
// for 10 s.
TEST_F(OfferWallTests, AFailedFetchRejectsKeepsTheListAndDoesNotStartTheWindow) {
  struct Case {
    const char* why;
    CloudScriptResponseCode code;
    Json answer;
    std::string error;
  };
  // A missing answer, a missing list and a null list are all treated as no response, whereas an
  // empty list would be a valid result.
  const Case cases[] = {
      {"no connection", CloudScriptResponseCode::NoInternet, nullptr, "NoInternet"},
      {"function missing", CloudScriptResponseCode::CloudFunctionNotFound, nullptr, "CloudFunctionNotFound"},
      {"no answer", CloudScriptResponseCode::OK, nullptr, "No response"},
      {"an answer without offers", CloudScriptResponseCode::OK, Json::object(), "No response"},
      {"an answer with null offers", CloudScriptResponseCode::OK, {{"offers", nullptr}}, "No response"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Cleared so the count at the end is per case: the first fetch, the failing one and the one
    // after it.
    server.calls.clear();
    now = Start;
    auto wall = Started({MakeOffer("kept")});
    // Past the window opened by the first fetch, so that the next one really goes out.
    now = Start + 20;
    std::optional<std::string> rejected;
    wall->FetchOffersData()->Catch([&](const Corvane::Core::Error& error) { rejected = ErrorMessage(error); });
    server.Answer(c.code, c.answer);
    EXPECT_EQ(rejected, c.error);
    EXPECT_EQ(Ids(wall->GetOffers()), std::vector<std::string>{"kept"});
    // One second after the failure and 21 s after the last success; the request is expected
    // because the failure did not count.
    now = Start + 21;
    wall->FetchOffersData();
    EXPECT_EQ(server.calls.size(), 3u) << "the next fetch asks the server again";
  }
}

TEST_F(OfferWallTests, StartUpSettlesWhenTheFirstFetchFailsAndAnEmptyListIsThrottledToo) {
  ZentavoOfferWall wall(Services());
  auto init = wall.Init();
  EXPECT_EQ(init->CurrentState(), PromiseState::Pending);
  server.Answer(CloudScriptResponseCode::NoInternet);
  // A failed first fetch still resolves Init, so the start of the app is not held up by a missing
  // connection.
  EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
  EXPECT_TRUE(wall.GetOffers().empty());

  // Sent at the same server time as the failed fetch, which did not open a window.
  wall.FetchOffersData();
  server.Answer(CloudScriptResponseCode::OK, {{"offers", Json::array()}});
  // An empty list counts as a success, so 9 s later the window is still open and the count stays
  // at the failed fetch plus this one.
  now = Start + 9;
  wall.FetchOffersData();
  EXPECT_EQ(server.calls.size(), 2u);
}

// GetOffers filters deleted offers out when it is asked, while AllOffers keeps them; deleting sets
// a flag and removes nothing.
TEST_F(OfferWallTests, DeletedOffersAreHiddenButStayListedUntilTheNextFetch) {
  OfferData gone = MakeOffer("gone");
  gone.data.deleted = true;
  auto wall = Started({MakeOffer("one"), gone, MakeOffer("two")});
  EXPECT_EQ(Ids(wall->GetOffers()), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(wall->AllOffers().size(), 3u);

  // A copy, so the wall's own entry changes only through the server's answer below.
  OfferData deleted = wall->AllOffers()[0];
  deleted.data.deleted = true;
  wall->DeleteOffer(deleted.config);
  server.Answer(CloudScriptResponseCode::OK, {{"code", 200}, {"offer", engine::JsonUtility::ToJsonTree(deleted.data)}});
  EXPECT_EQ(Ids(wall->GetOffers()), std::vector<std::string>{"two"});
  EXPECT_EQ(wall->AllOffers().size(), 3u);
}

/// The three offer operations, each run on the listed offer "quest" and reduced to its outcome.
struct Operation {
  const char* method;
  // Accept and claim resolve with an offer and delete with nothing; an empty Then drops the value,
  // so that all three fit one signature.
  std::function<Corvane::Core::Ref<Corvane::Core::IPromise<>>(ZentavoOfferWall&, const OfferData&)> run;
};

// Runs the three operations against the same seven answers, 21 combinations, with a new wall for
// each.
TEST_F(OfferWallTests, AcceptDeleteAndClaimTakeTheServersStateOrFailWithItsReason) {
  const Operation operations[] = {
      {"AcceptOffer",
       [](ZentavoOfferWall& wall, const OfferData& offer) { return wall.AcceptOffer(offer.config)->Then(); }},
      {"DeleteOffer", [](ZentavoOfferWall& wall, const OfferData& offer) { return wall.DeleteOffer(offer.config); }},
      {"ClaimOfferReward",
       [](ZentavoOfferWall& wall, const OfferData& offer) { return wall.ClaimOfferReward(offer.config)->Then(); }},
  };
  struct Case {
    const char* why;
    CloudScriptResponseCode code;
    bool withAnswer;
    Json answer;
    std::optional<std::string> error;
  };
  // The same state is returned to every operation, even one that would not normally cause it,
  // which shows that the wall stores what the server sent and does not work out the change itself.
  OfferData::Data changed = MakeOffer("quest").data;
  changed.startTimestamp = Start;
  changed.completed = true;
  const Json state = engine::JsonUtility::ToJsonTree(changed);
  // The expected reason comes from the first thing that went wrong: the name of the response code
  // if the call failed, "No response" if the answer is null, then the answer's error text, or its
  // code as a number if there is no text. An answer without a code counts as 0. The first refusal
  // also carries a state, which must be ignored.
  const Case cases[] = {
      {"done",
       CloudScriptResponseCode::OK,
       true,
       {{"code", 200}, {"offer", state}, {"wallet", {{"quibCredits", 900}}}},
       std::nullopt},
      {"refused with a reason",
       CloudScriptResponseCode::OK,
       true,
       {{"code", 403}, {"error", "Offer is not available"}, {"offer", state}},
       "Offer is not available"},
      {"refused without a reason", CloudScriptResponseCode::OK, true, {{"code", 409}}, "409"},
      {"an answer without its code", CloudScriptResponseCode::OK, true, Json::object(), "0"},
      {"no answer", CloudScriptResponseCode::OK, false, nullptr, "No response"},
      {"no connection", CloudScriptResponseCode::NoInternet, false, nullptr, "NoInternet"},
      {"a script error", CloudScriptResponseCode::ScriptException, false, nullptr, "ScriptException"},
  };
  for (const Operation& operation : operations) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(operation.method) + ", " + c.why);
      server.calls.clear();
      wallet.forced.clear();
      const std::size_t opened = Platform().OpenedUrls().size();
      auto wall = Started({MakeOffer("other"), MakeOffer("quest")});
      // Copied before the operation runs, as the comparison for failed cases needs the entry as it
      // was.
      const OfferData listed = wall->AllOffers()[1];
      std::optional<std::string> rejected;
      bool settled = false;
      auto result = operation.run(*wall, listed);
      result->Always([&] { settled = true; });
      result->Catch([&](const Corvane::Core::Error& error) { rejected = ErrorMessage(error); });
      const HeldServerFunctions::Call& sent = server.calls.back();
      EXPECT_EQ(sent.method, operation.method);
      EXPECT_EQ(sent.args, (Json{{"offerId", "quest"}, {"titleId", "leaprun"}}));
      EXPECT_TRUE(sent.logStreamEvent);
      // Nothing may settle while the server's answer is still held.
      EXPECT_FALSE(settled);
      server.Answer(c.code, c.withAnswer ? c.answer : Json(nullptr));
      EXPECT_TRUE(settled);
      EXPECT_EQ(rejected, c.error);
      const bool claims = std::string(operation.method) == "ClaimOfferReward";
      const bool accepts = std::string(operation.method) == "AcceptOffer";
      // A failure must leave no trace: the entry, the wallet and the opened addresses are all as
      // before.
      if (c.error) {
        EXPECT_EQ(engine::JsonUtility::ToJsonTree(wall->AllOffers()[1]), OfferJson(listed)) << "nothing changed";
        EXPECT_TRUE(wallet.forced.empty());
        EXPECT_TRUE(OpenedSince(opened).empty());
      } else {
        EXPECT_EQ(engine::JsonUtility::ToJsonTree(wall->AllOffers()[1].data), state);
        EXPECT_EQ(wall->AllOffers()[0].data.startTimestamp, 0) << "only the answered offer changes";
        // The successful answer carries a balance for all three operations, but only a claim may
        // apply it.
        EXPECT_EQ(wallet.forced, claims ? std::vector<std::int32_t>{900} : std::vector<std::int32_t>{});
        // Likewise, only an accept leads to the store.
        EXPECT_EQ(OpenedSince(opened),
                  accepts ? std::vector<std::string>{listed.config.storeUrl} : std::vector<std::string>{});
      }
    }
  }
}

TEST_F(OfferWallTests, AcceptOpensTheStoreOnlyOnceTheServerConfirmed) {
  auto wall = Started({MakeOffer("quest")});
  // Starts with a marker, so the test also fails if the callback never runs; an untouched list
  // would otherwise look like nothing opened.
  std::vector<std::string> openedWhenResolved{"not resolved"};
  wall->AcceptOffer(wall->AllOffers()[0].config)->Done([&](const OfferData& offer) {
    EXPECT_EQ(offer.config.id, "quest");
    EXPECT_NE(offer.data.startTimestamp, 0);
    // Copies the addresses opened so far, at the moment the caller learns of the new state. The
    // copy is empty because the store opens after the caller's handler.
    openedWhenResolved = Platform().OpenedUrls();
  });
  EXPECT_TRUE(Platform().OpenedUrls().empty()) << "asked, not yet confirmed";
  OfferData::Data accepted = wall->AllOffers()[0].data;
  accepted.startTimestamp = Start;
  server.Answer(CloudScriptResponseCode::OK, {{"code", 200}, {"offer", engine::JsonUtility::ToJsonTree(accepted)}});
  EXPECT_TRUE(openedWhenResolved.empty()) << "the offer's new state is handed out first";
  EXPECT_EQ(Platform().OpenedUrls(), std::vector<std::string>{wall->AllOffers()[0].config.storeUrl});
}

// Covers answers that match no entry: first an unknown id, then a known id under another title.
TEST_F(OfferWallTests, AnAnswerAboutAnUnlistedOfferChangesNothingAndResolvesEmpty) {
  auto wall = Started({MakeOffer("listed")});
  OfferData::Data stranger = MakeOffer("stranger").data;
  stranger.startTimestamp = Start;
  std::optional<OfferData> accepted;
  wall->AcceptOffer(MakeOffer("stranger").config)->Done([&](const OfferData& offer) { accepted = offer; });
  server.Answer(CloudScriptResponseCode::OK, {{"code", 200}, {"offer", engine::JsonUtility::ToJsonTree(stranger)}});
  ASSERT_TRUE(accepted.has_value());
  // The promise resolves with a default offer, so a caller can recognise this outcome by the empty
  // id.
  EXPECT_TRUE(accepted->data.id.empty());
  EXPECT_EQ(wall->AllOffers()[0].data.startTimestamp, 0);

  // The same offer id under another title is another offer.
  OfferData::Data otherTitle = wall->AllOffers()[0].data;
  // Id and title id must both match, so the listed offer stays uncompleted although the ids are
  // equal.
  otherTitle.titleId = "another-game";
  otherTitle.completed = true;
  wall->ClaimOfferReward(wall->AllOffers()[0].config);
  server.Answer(
      CloudScriptResponseCode::OK,
      {{"code", 200}, {"offer", engine::JsonUtility::ToJsonTree(otherTitle)}, {"wallet", {{"quibCredits", 5}}}});
  EXPECT_FALSE(wall->AllOffers()[0].data.completed);
}

// The address comes from the server's data and is handed to the platform, so anything but a
// well-formed https address is refused, with a warning in the log.
TEST_F(OfferWallTests, OnlyHttpsStoreAddressesAreOpened) {
  struct Case {
    const char* address;
    bool opened;
  };
  // The scheme may be in capitals. A space or line break inside, a character before the scheme,
  // and a scheme with nothing after it are each enough for a refusal.
  const Case cases[] = {
      {"https://play.example.com/store/apps/details?id=a", true},
      {"HTTPS://play.example.com/a", true},
      {"http://play.example.com/a", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"market://details?id=a", false},
      {"https://play.example.com/a b", false},
      {"https://play.example.com/a\n--help", false},
      {" https://play.example.com/a", false},
      {"-https://play.example.com/a", false},
      {"https://", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // Each case starts its own wall, so the previous case's window does not hold back the fetch.
    server.calls.clear();
    const std::size_t opened = Platform().OpenedUrls().size();
    Logs().Clear();
    OfferData offer = MakeOffer("quest");
    offer.config.storeUrl = c.address;
    auto wall = Started({offer});
    bool resolved = false;
    wall->AcceptOffer(offer.config)->Done([&](const OfferData&) { resolved = true; });
    // The state returned is the unchanged one; the code alone decides that the accept succeeded.
    server.Answer(CloudScriptResponseCode::OK, {{"code", 200}, {"offer", engine::JsonUtility::ToJsonTree(offer.data)}});
    EXPECT_TRUE(resolved) << "the accept itself stands";
    EXPECT_EQ(OpenedSince(opened), c.opened ? std::vector<std::string>{c.address} : std::vector<std::string>{});
    EXPECT_EQ(Logs().Contains(engine::LogLevel::Warning, "is not an https address and is not opened"), !c.opened);
  }
  // An empty address is refused too, and the function reports that by its return value.
  EXPECT_FALSE(Corvane::Zentavo::OpenOfferStore("quest", ""));
}

}  // namespace
