/*
 * Checks how players get and keep a session: logging in by custom id, refused logins, the life of
 * a ticket, linked ids and display names. A login answers with a ticket that later calls must
 * carry; the store keeps its hash, and idle time is measured on the fixture's `now`, which the
 * tests move by hand. One test runs several services on one database at once to show that a new
 * device still gets a single account. The suite runs on both store engines.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "BackendFixture.h"
#include "backend/service/ErrorCode.h"
#include "backend/service/SessionTickets.h"

namespace backend_testing {
namespace {

using backend::ErrorCode;
using engine::Json;

// In milliseconds, the unit of `now`.
constexpr std::int64_t kHour = 60LL * 60 * 1000;

class LoginAndSessionTests : public BackendFixture {};

TEST_P(LoginAndSessionTests, ACustomIdMakesOneAccountAndEveryLoginANewTicket) {
  const Json info = {{"GetPlayerProfile", true}, {"GetUserAccountInfo", true}};
  const auto first =
      Call("LoginWithCustomID", {{"CustomId", "device-1"}, {"CreateAccount", true}, {"InfoRequestParameters", info}});
  ASSERT_TRUE(first.Ok()) << first.errorMessage;
  // Refusing creation does no harm here, since the account exists from the first login.
  const auto second = Call("LoginWithCustomID", {{"CustomId", "device-1"}, {"CreateAccount", false}});
  ASSERT_TRUE(second.Ok()) << second.errorMessage;

  EXPECT_TRUE(first.data["NewlyCreated"].get<bool>());
  EXPECT_FALSE(second.data["NewlyCreated"].get<bool>());
  const std::string id = first.data["PlayFabId"];
  EXPECT_EQ(id.size(), 16u);
  EXPECT_EQ(second.data["PlayFabId"], id);
  EXPECT_EQ(first.data["InfoResultPayload"]["PlayerProfile"]["PlayerId"], id);
  EXPECT_EQ(first.data["InfoResultPayload"]["AccountInfo"]["CustomIdInfo"]["CustomId"], "device-1");
  EXPECT_FALSE(second.data.contains("InfoResultPayload")) << "nothing asked, nothing sent";
  EXPECT_EQ(first.data["SessionTicket"].get<std::string>().size(), 64u);
  // A second login gives a new ticket and does not hand out the first one again.
  EXPECT_NE(first.data["SessionTicket"], second.data["SessionTicket"]);
  EXPECT_EQ(store->PlayerCount(), 1);
}

TEST_P(LoginAndSessionTests, LoginRefusals) {
  // Looking up the id makes the account, so there is one to delete.
  const std::string deletedId = PlayerIdOf("gone");
  ASSERT_TRUE(store->DeletePlayer(deletedId, now));

  struct Case {
    const char* what;
    std::string body;
    ErrorCode expected;
  };
  const std::vector<Case> cases = {
      {"unknown id without creation", R"({"CustomId":"nobody","CreateAccount":false})", ErrorCode::AccountNotFound},
      {"unknown id, creation not asked", R"({"CustomId":"nobody"})", ErrorCode::AccountNotFound},
      {"deleted account", R"({"CustomId":"gone","CreateAccount":true})", ErrorCode::AccountDeleted},
      {"no custom id", R"({"CreateAccount":true})", ErrorCode::InvalidParams},
      {"empty custom id", R"({"CustomId":"","CreateAccount":true})", ErrorCode::InvalidParams},
      {"custom id too long", R"({"CustomId":")" + std::string(101, 'x') + R"(","CreateAccount":true})",
       ErrorCode::InvalidParams},
      {"custom id not text", R"({"CustomId":42,"CreateAccount":true})", ErrorCode::InvalidParams},
      {"NUL in custom id", R"({"CustomId":"a\u0000b","CreateAccount":true})", ErrorCode::InvalidParams},
      {"flag not a bool", R"({"CustomId":"x","CreateAccount":"yes"})", ErrorCode::InvalidParams},
      {"information asked wrongly", R"({"CustomId":"x","CreateAccount":true,"InfoRequestParameters":[true]})",
       ErrorCode::InvalidParams},
      {"not JSON", R"({"CustomId":)", ErrorCode::InvalidRequestBody},
      {"not an object", R"(["CustomId"])", ErrorCode::InvalidRequestBody},
      {"member twice", R"({"CustomId":"a","CustomId":"b","CreateAccount":true})", ErrorCode::InvalidRequestBody},
      {"nested too deep", R"({"CustomId":"a","x":)" + std::string(40, '[') + std::string(40, ']') + "}",
       ErrorCode::InvalidRequestBody},
  };
  for (const Case& c : cases) {
    // Sends the text straight to the service, because a Json value could not hold a broken body or
    // the same member twice.
    const auto response = service->Handle({"LoginWithCustomID", c.body, ""});
    EXPECT_EQ(response.error, c.expected) << c.what << ": " << response.errorMessage;
    EXPECT_TRUE(response.data.empty()) << c.what;
  }
  // The one player counted is the deleted "gone", which stays in the count.
  EXPECT_EQ(store->PlayerCount(), 1) << "no refused login creates an account";
}

TEST_P(LoginAndSessionTests, EveryOperationButLoginNeedsALiveSession) {
  const std::string expiring = Login("device-2");
  const std::string deletedPlayerTicket = Login("device-3");
  ASSERT_TRUE(store->DeletePlayer(PlayerIdOf("device-3"), now));
  // 25 hours is past the one-day idle limit. The fresh login has to come after this jump, or its
  // ticket would have run out as well.
  now += 25 * kHour;  // the second ticket was never used again
  const std::string fresh = Login("device-1");

  // Walks the service's own list, so an operation added later is tested without a change here.
  for (std::string_view operation : backend::Service::Operations()) {
    if (operation == "LoginWithCustomID" || operation == "LoginWithFacebook") continue;
    for (const std::string& refused : {std::string(), std::string(64, 'a'), expiring, deletedPlayerTicket}) {
      const auto response = service->Handle({std::string(operation), "{}", refused});
      EXPECT_EQ(response.error, ErrorCode::NotAuthenticated) << operation << " with ticket '" << refused << "'";
    }
    const auto response = service->Handle({std::string(operation), "{}", fresh});
    // An empty body lacks what many operations need, so other errors are fine; the point is that
    // the ticket was accepted.
    EXPECT_NE(response.error, ErrorCode::NotAuthenticated) << operation;
  }
}

TEST_P(LoginAndSessionTests, SessionsSlideWithUseAndEndAfterADayIdle) {
  const std::string ticket = Login("device-1");
  // Asking is itself a use of the session and so renews it.
  auto alive = [&] { return Call("GetTitleData", Json::object(), ticket).Ok(); };
  for (int day = 0; day < 3; ++day) {
    // Three steps of 23 hours make 69 hours in total, well over a day, so the last check passes
    // only if each use starts the day again.
    now += 23 * kHour;
    EXPECT_TRUE(alive()) << "used again within a day, after " << (day + 1) * 23 << " hours";
  }
  // One millisecond more than a full day since the last use.
  now += 24 * kHour + 1;
  EXPECT_FALSE(alive());
}

TEST_P(LoginAndSessionTests, TicketsAreStoredOnlyAsHashes) {
  const std::string ticket = Login("device-1");
  auto lease = store->Pool().Acquire();
  // Reads the table directly, as no operation is expected to show what is stored. One login leaves
  // one row.
  const backend::SqlRows rows = lease->Execute("SELECT ticket_hash FROM sessions");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows.front().Text(0), ticket);
  EXPECT_EQ(rows.front().Text(0), backend::HashSessionTicket(ticket));
}

TEST_P(LoginAndSessionTests, ConcurrentFirstLoginsOfOneIdMakeOneAccount) {
  // Several servers (each with its own store) see the same new device at once.
  constexpr int kServers = 6;
  // Each service is built on the Store object itself, which stays where it is when the vector of
  // pointers grows. Declared first, the stores are destroyed after the services that use them.
  std::vector<std::unique_ptr<backend::Store>> stores;
  std::vector<std::unique_ptr<backend::Service>> services;
  for (int i = 0; i < kServers; ++i) {
    stores.push_back(OpenAgain());
    services.push_back(std::make_unique<backend::Service>(*stores.back(), backend::FunctionRegistry{}));
  }
  // Sized before the threads start, so each thread writes to its own slot and no lock is needed.
  std::vector<std::string> ids(kServers);
  std::vector<std::thread> threads;
  for (int i = 0; i < kServers; ++i) {
    threads.emplace_back([&, i] {
      const auto response = services[i]->Handle({"LoginWithCustomID", R"({"CustomId":"same","CreateAccount":true})"});
      ids[i] = response.Ok() ? response.data["PlayFabId"].get<std::string>() : "error: " + response.errorMessage;
    });
  }
  for (std::thread& thread : threads) thread.join();
  // A refused login leaves its error text in its slot, which then differs from the ids in the
  // others.
  for (const std::string& id : ids) EXPECT_EQ(id, ids.front());
  EXPECT_EQ(store->PlayerCount(), 1);
}

TEST_P(LoginAndSessionTests, LinkedCustomIdsLogIntoTheSameAccount) {
  const std::string ticket = Login("device-1");
  const std::string otherTicket = Login("device-2");
  ASSERT_TRUE(Call("LinkCustomID", {{"CustomId", "tablet"}}, ticket).Ok());

  EXPECT_EQ(PlayerIdOf("tablet"), PlayerIdOf("device-1"));
  EXPECT_EQ(Call("LinkCustomID", {{"CustomId", "tablet"}}, otherTicket).error, ErrorCode::LinkedAccountAlreadyClaimed);
  // Force takes the id from the first account; without it the same request was refused just above.
  ASSERT_TRUE(Call("LinkCustomID", {{"CustomId", "tablet"}, {"ForceLink", true}}, otherTicket).Ok());
  EXPECT_EQ(PlayerIdOf("tablet"), PlayerIdOf("device-2"));
}

TEST_P(LoginAndSessionTests, DisplayNamesAreValidatedAndShownInTheProfile) {
  const std::string ticket = Login("device-1");
  struct Case {
    std::string name;
    bool accepted;
  };
  // The limits count characters and not bytes: 3 and 25 pass, 2 and 26 do not. Spaces at either
  // end, a line break and the control character 0x7f are refused too. In "\x7fo" the escape ends
  // at the "o" because that is not a hex digit; a letter from a to f there would become part of
  // it.
  const std::vector<Case> cases = {
      {"Leo", true},          {std::string(25, 'z'), true},
      {"Zoë Ångström", true}, {"速度の王様速度の王様速度の王様速度の王様速度の王様", true},  // 25 characters, 75 bytes
      {"ab", false},          {std::string(26, 'z'), false},
      {" Leo", false},        {"Leo ", false},
      {"Le\no", false},       {"Le\x7fo", false},
  };
  for (const Case& c : cases) {
    const auto response = Call("UpdateUserTitleDisplayName", {{"DisplayName", c.name}}, ticket);
    EXPECT_EQ(response.Ok(), c.accepted) << "'" << c.name << "': " << response.errorMessage;
    if (c.accepted) {
      EXPECT_EQ(response.data["DisplayName"], c.name);
    } else {
      EXPECT_EQ(response.error, ErrorCode::InvalidParams);
    }
  }
  const auto profile = Call("GetPlayerProfile", Json::object(), ticket);
  ASSERT_TRUE(profile.Ok());
  // Each accepted name replaces the one before, and the refused names after it change nothing, so
  // the fourth case is what remains. A case that is accepted and added after it would change this
  // expectation.
  EXPECT_EQ(profile.data["PlayerProfile"]["DisplayName"], cases[3].name);
  const auto login =
      Call("LoginWithCustomID", {{"CustomId", "device-1"}, {"InfoRequestParameters", {{"GetPlayerProfile", true}}}});
  EXPECT_EQ(login.data["InfoResultPayload"]["PlayerProfile"]["DisplayName"], cases[3].name);
  // Account information was not asked for, so it is not sent.
  EXPECT_FALSE(login.data["InfoResultPayload"].contains("AccountInfo"));
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginAndSessionTests, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

}  // namespace
}  // namespace backend_testing
