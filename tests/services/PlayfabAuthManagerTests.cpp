/*
 * Drives the login manager against a backend whose requests stay open until the test answers them
 * by index. A test adjusts platform, configuration or cache, calls MakeClient if it needs a fresh
 * client, then Start, and uses UntilCalls to wait for the request it wants to answer. Frames and
 * RunUntil move time on, so settled promises and 5 s limits can be observed. LoggedIn and
 * Connected are checked as separate facts throughout: the first follows the profile, the second
 * the live session. Later tests add consent, avatar downloads, external logins and account linking
 * through further fakes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "core/promises/Error.h"
#include "engine/assets/Texture2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/login/LogSafeId.h"
#include "services/login/PlayfabLoginId.h"

namespace services_tests {
namespace {

using Corvane::Core::CloudActionResult;
using Corvane::Core::PromiseState;
using Corvane::Playfab::PlayfabLoginId;
using Corvane::Playfab::PlayfabProfile;

// The CustomId expected whenever the advertising identifier is unavailable, late or switched off.
// It has to equal the device id that the fake platform reports.
constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";
constexpr const char* kAdvertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";

class PlayfabAuthManagerTests : public LoginFixture {
 protected:
  // By default the identifier is answered at once. Tests that need it late pass false as a fourth
  // argument and release it with AnswerAdvertisingIdRequests.
  PlayfabAuthManagerTests() { Platform().SetAdvertisingIdAnswer(kAdvertisingId, true, ""); }

  /// The result of a login call once it has settled, running frames meanwhile (at most a minute).
  std::optional<CloudActionResult> Settle(const Corvane::Core::Ref<Corvane::Core::IPromise<CloudActionResult>>& login) {
    std::optional<CloudActionResult> result;
    login->Done([&](const CloudActionResult& value) { result = value; });
    // Stops early on a rejection too, since the state is then no longer pending; the result stays
    // empty in that case, which makes the comparison with an expected value fail. The 3600 frames
    // make a minute at 60 frames a second.
    for (int i = 0; i < 3600 && !result && login->CurrentState() == PromiseState::Pending; ++i) Frames(1);
    return result;
  }
};

TEST_F(PlayfabAuthManagerTests, ALoginSendsTheDeviceIdentityAndConnects) {
  auto init = Start();
  // The backend keeps requests in order of sending, so after one call the login is request 0.
  // Reading Body(0) before waiting would ask for a request that may not have been sent yet.
  UntilCalls(1);
  EXPECT_EQ(backend->Operation(0), "LoginWithCustomID");
  const engine::Json body = backend->Body(0);
  EXPECT_EQ(body["CustomId"], kAdvertisingId);
  EXPECT_EQ(body["TitleId"], "leaprun");
  EXPECT_EQ(body["CreateAccount"], true);
  EXPECT_EQ(body["InfoRequestParameters"]["GetPlayerProfile"], true);
  EXPECT_EQ(body["InfoRequestParameters"]["GetUserAccountInfo"], true);
  EXPECT_FALSE(auth->LoggedIn());
  EXPECT_EQ(init->CurrentState(), PromiseState::Pending) << "the start waits for the first login";

  std::optional<bool> connectedOnLogin;
  // Samples Connected inside the handler, because the order of the two changes can't be seen after
  // the frame has finished.
  auth->OnLogin().Subscribe([&] { connectedOnLogin = auth->Connected().Value(); });
  backend->Succeed(0, HeldBackend::LoginAnswer(kAdvertisingId, true));
  Frames(1);
  EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(connectedOnLogin, std::optional<bool>(false)) << "OnLogin is raised before Connected turns true";
  EXPECT_TRUE(auth->LoggedIn());
  EXPECT_TRUE(auth->Connected().Value());
  EXPECT_EQ(auth->LoggedInCustomId(), kAdvertisingId);
  ASSERT_NE(auth->Profile(), nullptr);
  EXPECT_EQ(auth->Profile()->Id(), "P-7");
  EXPECT_EQ(auth->Profile()->DisplayName(), "Ann");
  EXPECT_EQ(cache.Deserialize<PlayfabProfile>()->Id(), "P-7");
  // Looks at the raw stored text as well, which pins the JSON layout that later starts have to be
  // able to read, beyond a mere round trip through the serializator.
  EXPECT_EQ(engine::Json::parse(engine::PlayerPrefs::GetString("PlayfabProfile"))["info"]["PlayerProfile"]["PlayerId"],
            "P-7");
}

// The two observable facts through the situations of an app's life.
TEST_F(PlayfabAuthManagerTests, LoggedInAndConnectedFollowTheLoginState) {
  struct Case {
    const char* situation;
    bool cachedProfile;
    std::function<void()> act;
    bool loggedIn;
    bool connected;
  };
  const Case cases[] = {
      {"first start, before the login ends", false, [] {}, false, false},
      {"later start with a cached profile, before the login ends", true, [] {}, true, false},
      {"login succeeded", false, [this] { backend->Succeed(0, HeldBackend::LoginAnswer(kAdvertisingId)); }, true, true},
      {"login failed, no cached profile", false, [this] { backend->Fail(0, 400, 1001, "AccountNotFound"); }, false,
       false},
      {"login failed, cached profile", true, [this] { backend->Refuse(0); }, true, false},
      {"login timed out, cached profile", true, [this] { RunUntil(6); }, true, false},
      {"a server function reported the service unavailable", false,
       [this] {
         backend->Succeed(0, HeldBackend::LoginAnswer(kAdvertisingId));
         Frames(1);
         // Losing the service keeps the profile: the player remains logged in and just the
         // connection flag falls.
         auth->NotifyAboutDisconnect();
       },
       true, false},
      {"after Logout", false,
       [this] {
         backend->Succeed(0, HeldBackend::LoginAnswer(kAdvertisingId));
         Frames(1);
         // A logout drops the profile but not the connection flag, the one case here with logged
         // in false and connected true.
         auth->Logout();
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    // Profile and login id are both persisted, so both must go before the new client is made, or a
    // case would start from its predecessor's account.
    cache.Delete<PlayfabProfile>();
    cache.Delete<PlayfabLoginId>();
    MakeClient();
    // Has to come before Start, as a cached profile must already count as logged in before the
    // backend has answered.
    if (c.cachedProfile) CacheProfile("P-earlier");
    Start();
    // The actions answer request 0, so it must have been sent before they run.
    UntilCalls(1);
    c.act();
    Frames(1);
    EXPECT_EQ(auth->LoggedIn(), c.loggedIn);
    EXPECT_EQ(auth->Connected().Value(), c.connected);
    if (c.cachedProfile && !c.connected) {
      EXPECT_EQ(auth->Profile()->Id(), "P-earlier") << "the cached profile stays";
    }
  }
}

// Error codes 1001 and 1322 both become AccountNotFound; the remaining failures, a refused
// connection included, become UnknownError. Whichever it is, the connection drops while the
// earlier profile stays.
TEST_F(PlayfabAuthManagerTests, ARejectedLoginGivesItsResultAndDropsTheConnection) {
  struct Case {
    const char* why;
    // Answers index 1, because request 0 is the login that StartConnected has already completed.
    std::function<void(HeldBackend&)> answer;
    CloudActionResult result;
  };
  const Case cases[] = {
      {"account not found", [](HeldBackend& b) { b.Fail(1, 400, 1001, "AccountNotFound"); },
       CloudActionResult::AccountNotFound},
      {"account deleted", [](HeldBackend& b) { b.Fail(1, 400, 1322, "AccountDeleted"); },
       CloudActionResult::AccountNotFound},
      {"service unavailable", [](HeldBackend& b) { b.Fail(1, 503, 1123, "ServiceUnavailable"); },
       CloudActionResult::UnknownError},
      {"no connection", [](HeldBackend& b) { b.Refuse(1); }, CloudActionResult::UnknownError},
      {"any other error", [](HeldBackend& b) { b.Fail(1, 400, 1000, "InvalidParams"); },
       CloudActionResult::UnknownError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    cache.Delete<PlayfabProfile>();
    cache.Delete<PlayfabLoginId>();
    MakeClient();
    StartConnected();
    // Sends a new request although the client is connected, unlike Login, which would reuse the
    // session.
    auto login = auth->LoginWithDeviceId();
    UntilCalls(2);
    c.answer(*backend);
    EXPECT_EQ(Settle(login), std::optional<CloudActionResult>(c.result));
    EXPECT_FALSE(auth->Connected().Value());
    EXPECT_TRUE(auth->LoggedIn()) << "the profile of the earlier login stays";
  }
}

// The advertising identifier and the login answer are each raced against 5 s of real time.
TEST_F(PlayfabAuthManagerTests, SlowAnswersRaceTheirTimeLimits) {
  struct Case {
    const char* why;
    double advertisingIdAt;  // seconds after the start; < 0 at once
    double loginAnswerAt;    // seconds after the login was sent
    const char* customId;
    CloudActionResult result;
  };
  const Case cases[] = {
      {"both at once", -1, 0, kAdvertisingId, CloudActionResult::Success},
      {"the login answers at 4.9 s", -1, 4.9, kAdvertisingId, CloudActionResult::Success},
      {"the login answers at 5.1 s", -1, 5.1, kAdvertisingId, CloudActionResult::Timeout},
      {"the identifier answers at 4.9 s", 4.9, 0, kAdvertisingId, CloudActionResult::Success},
      {"the identifier answers at 5.1 s", 5.1, 0, kDeviceId, CloudActionResult::Success},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    cache.Delete<PlayfabProfile>();
    cache.Delete<PlayfabLoginId>();
    MakeClient();
    // The fourth argument is true for a negative time, meaning an answer at once; otherwise the
    // request stays open until it is released further down.
    Platform().SetAdvertisingIdAnswer(kAdvertisingId, true, "", c.advertisingIdAt < 0);
    std::optional<CloudActionResult> result;
    int loginsSeen = 0;
    const double startedAt = engine::Time::RealtimeSinceStartup();
    auto init = Start();
    auth->OnLogin().Subscribe([&] { ++loginsSeen; });
    // Two logins are now under way: the one from Start, and this one, whose result is checked.
    // Both wait for the identifier and then become requests 0 and 1.
    auto login = auth->LoginWithDeviceId();
    login->Done([&](const CloudActionResult& value) { result = value; });
    if (c.advertisingIdAt >= 0) {
      // RunUntil takes a point in time and not a duration, hence the addition of the start time.
      // In the 5.1 s case the limit has already passed, so the release below comes too late to
      // affect the id.
      RunUntil(startedAt + c.advertisingIdAt);
      Platform().AnswerAdvertisingIdRequests();
    }
    UntilCalls(2);
    // The login has a limit of its own that starts with the sending, so its delay is measured from
    // here and not from the start of the case.
    const double sentAt = engine::Time::RealtimeSinceStartup();
    EXPECT_EQ(backend->Body(1)["CustomId"], c.customId);
    RunUntil(sentAt + c.loginAnswerAt);
    // Compares two truths: a result must exist by now exactly when the case expects a Timeout. For
    // 4.9 s the caller is still waiting.
    EXPECT_EQ(c.result == CloudActionResult::Timeout, result.has_value()) << "a time-out is given before the answer";
    backend->Succeed(1, HeldBackend::LoginAnswer(c.customId));
    backend->Succeed(0, HeldBackend::LoginAnswer(c.customId));
    Frames(1);
    EXPECT_EQ(result, std::optional<CloudActionResult>(c.result));
    // Counts both logins, including the one whose caller was already told Timeout, so game code
    // can see OnLogin after a timed-out result.
    EXPECT_EQ(loginsSeen, 2) << "a late answer still completes the login";
    EXPECT_TRUE(auth->Connected().Value());
    EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
  }
}

// The two limits add up in the worst case: 5 s for the identifier plus 5 s for the login give 10
// s, bracketed by the checks at 9.9 s and 10.1 s. The start then resolves instead of failing, so
// the game can run offline with its cached profile.
TEST_F(PlayfabAuthManagerTests, ASilentBackendLeavesTheCachedProfileOfflineWithinTenSeconds) {
  CacheProfile("P-earlier");
  Platform().SetAdvertisingIdAnswer(kAdvertisingId, true, "", false);  // never answers
  auto init = Start();
  EXPECT_TRUE(auth->LoggedIn());
  RunUntil(9.9);
  EXPECT_EQ(init->CurrentState(), PromiseState::Pending);
  RunUntil(10.1);
  EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(backend->Body(0)["CustomId"], kDeviceId) << "the device id after the identifier's 5 s";
  EXPECT_TRUE(auth->LoggedIn());
  EXPECT_FALSE(auth->Connected().Value());
  EXPECT_EQ(auth->Profile()->Id(), "P-earlier");
}

// Without the stored id, a player whose identifier was late once would be sent to a second account
// at the next start, since logins are allowed to create accounts.
TEST_F(PlayfabAuthManagerTests, TheIdOfTheFirstSuccessfulLoginIsKeptForLaterStarts) {
  // The first start: the identifier is late, so the account is made with the device id.
  Platform().SetAdvertisingIdAnswer(kAdvertisingId, true, "", false);
  Start();
  UntilCalls(1);
  EXPECT_EQ(backend->Body(0)["CustomId"], kDeviceId);
  backend->Succeed(0, HeldBackend::LoginAnswer(kDeviceId, true));
  Frames(1);
  // The identifier arrives after the login has succeeded and must not replace the id that was
  // stored with it.
  Platform().AnswerAdvertisingIdRequests();

  // The next start: the identifier answers at once, and the player still returns to the same account.
  Platform().SetAdvertisingIdAnswer(kAdvertisingId, true, "");
  // A new client over the same cache imitates the restart. The cached login id is deliberately not
  // deleted here, and request numbers begin at 0 again.
  MakeClient();
  Start();
  UntilCalls(1);
  EXPECT_EQ(backend->Body(0)["CustomId"], kDeviceId);
  backend->Succeed(0, HeldBackend::LoginAnswer(kDeviceId));
  Frames(1);

  // Also after a logout.
  auth->Logout();
  // The logout has removed the profile, so Login sends a new request, still with the stored id,
  // although the identifier is now available.
  auto login = auth->Login();
  UntilCalls(2);
  EXPECT_EQ(backend->Body(1)["CustomId"], kDeviceId);
  EXPECT_EQ(backend->Body(1)["CreateAccount"], true);
}

// A failure to get the identifier is not passed on as a rejection: the promise resolves with the
// device id and the log holds the reason.
TEST_F(PlayfabAuthManagerTests, AnIdentifierOfZerosOrAFailedRequestFallsBackToTheDeviceId) {
  struct Case {
    const char* answer;
    const char* error;
  };
  const Case cases[] = {{"00000000-0000-0000-0000-000000000000", ""}, {"", "Limited ad tracking"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Both cases expect the same line, so a leftover from the first would satisfy the second.
    Logs().Clear();
    Platform().SetAdvertisingIdAnswer(c.answer, false, c.error);
    MakeClient();
    Start();
    std::optional<std::string> id;
    auth->GetAdvertisingId()->Done([&](const std::string& value) { id = value; });
    Frames(1);
    EXPECT_EQ(id, std::optional<std::string>(kDeviceId));
    EXPECT_TRUE(Logs().Contains("PLAYFAB: Cannot get Advertising Identifier: "));
  }
}

TEST_F(PlayfabAuthManagerTests, WithoutTheAdvertisingIdentifierTheDeviceIdIsUsedAtOnce) {
  // Set before Start, because the start is what would ask for the identifier. With the option off,
  // no request is opened, so there is no 5 s limit to wait out either.
  config->useAdvertisementdIdForAuth = false;
  Start();
  EXPECT_EQ(Platform().PendingAdvertisingIdRequests(), 0u);
  UntilCalls(1);
  EXPECT_EQ(backend->Body(0)["CustomId"], kDeviceId);

  // Inside the editor the configured device id stands in.
  Platform().SetIsEditor(true);
  config->debugEditorDeviceId = "editor-device";
  std::optional<std::string> id;
  // No frame runs before the check, so the promise must already be settled when it is returned.
  auth->GetAdvertisingId()->Done([&](const std::string& value) { id = value; });
  EXPECT_EQ(id, std::optional<std::string>("editor-device"));
}

// Login is the economical entry point: with a profile and a connection it resolves immediately
// without touching the backend, and after a disconnect it falls back to a full login.
TEST_F(PlayfabAuthManagerTests, LoginReusesALiveSessionAndOtherwiseLogsInAgain) {
  StartConnected();
  std::optional<CloudActionResult> result;
  auth->Login()->Done([&](const CloudActionResult& value) { result = value; });
  EXPECT_EQ(result, std::optional<CloudActionResult>(CloudActionResult::Success)) << "at once";
  EXPECT_EQ(backend->Count(), 1u) << "without a request";

  int attempts = 0;
  // Subscribed after the first login, so the expected count of 1 is the second login alone.
  auth->OnLoginAttempt().Subscribe([&] { ++attempts; });
  auth->NotifyAboutDisconnect();
  auto again = auth->Login();
  UntilCalls(2);
  EXPECT_EQ(attempts, 1) << "raised when the login is sent";
  backend->Succeed(1, HeldBackend::LoginAnswer(kAdvertisingId));
  EXPECT_EQ(Settle(again), std::optional<CloudActionResult>(CloudActionResult::Success));
  EXPECT_TRUE(auth->Connected().Value());
}

TEST_F(PlayfabAuthManagerTests, CheckLoginRunsTheCallbackOnlyOnceLoggedIn) {
  StartConnected();
  bool ran = false;
  // The failure callback must not run here; if it does, ADD_FAILURE marks the test as failed.
  auth->CheckLogin([&] { ran = true; }, [](const Corvane::Core::Error&) { ADD_FAILURE(); });
  EXPECT_TRUE(ran) << "synchronously while logged in and connected";

  // The client keeps its profile but is no longer connected, which is enough to make CheckLogin
  // log in again before it runs anything.
  auth->NotifyAboutDisconnect();
  ran = false;
  std::optional<std::string> rejected;
  auth->CheckLogin([&] { ran = true; },
                   [&](const Corvane::Core::Error& error) { rejected = Corvane::Core::ErrorMessage(error); });
  UntilCalls(2);
  // Request 1 is left unanswered past its 5 s limit. The callback stays unrun, and the time-out
  // reaches the caller as an error and not as a result value.
  RunUntil(engine::Time::RealtimeSinceStartup() + 5.1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(rejected, std::optional<std::string>("Timeout"));
}

// Three outcomes: an accepted name updates the profile and raises one change event, a refused one
// gives UnknownError and leaves the name alone, and an offline call is rejected before anything is
// sent.
TEST_F(PlayfabAuthManagerTests, TheDisplayNameIsSetOnlyWhileConnected) {
  StartConnected();
  std::vector<std::string> changed;
  auth->OnProfileChanged().Subscribe([&](Corvane::Core::ICloudProfile* p) { changed.push_back(p->DisplayName()); });

  std::optional<Corvane::Core::SetDisplayNameResult> result;
  auth->SetDisplayName("Bo")->Done([&](const auto& value) { result = value; });
  UntilCalls(2);
  EXPECT_EQ(backend->Operation(1), "UpdateUserTitleDisplayName");
  backend->Succeed(1, {{"DisplayName", "Bo"}});
  Frames(1);
  EXPECT_EQ(result, std::optional(Corvane::Core::SetDisplayNameResult::Success));
  EXPECT_EQ(changed, std::vector<std::string>{"Bo"});

  // Emptied so that the Success of the first call can't be taken for the answer to the second.
  result.reset();
  auth->SetDisplayName("Cy")->Done([&](const auto& value) { result = value; });
  UntilCalls(3);
  backend->Fail(2, 400, 1000, "InvalidParams");
  Frames(1);
  EXPECT_EQ(result, std::optional(Corvane::Core::SetDisplayNameResult::UnknownError));
  EXPECT_EQ(auth->Profile()->DisplayName(), "Bo");

  auth->NotifyAboutDisconnect();
  std::optional<std::string> rejected;
  auth->SetDisplayName("Di")->Catch([&](const auto& error) { rejected = Corvane::Core::ErrorMessage(error); });
  EXPECT_EQ(rejected, std::optional<std::string>("Not connected"));
  // The login and two name updates make three requests; the offline call must not add a fourth.
  EXPECT_EQ(backend->Count(), 3u);
}

// An empty title id and one made of blanks are refused with different messages, and both before
// any request goes out.
TEST_F(PlayfabAuthManagerTests, AnEmptyOrBlankTitleIdFailsTheStart) {
  struct Case {
    const char* titleId;
    const char* error;
  };
  const Case cases[] = {
      {"", "No Title Id specified. Please, put valid Title Id in Zentavo/Playfab/Settings"},
      {"  \t", "PlayfabAuthManager is not configured"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // The configuration is changed before MakeClient, so the new client is built with the bad
    // title id.
    config->titleId = c.titleId;
    MakeClient();
    std::optional<std::string> rejected;
    Start()->Catch([&](const Corvane::Core::Error& error) { rejected = Corvane::Core::ErrorMessage(error); });
    EXPECT_EQ(rejected, std::optional<std::string>(c.error));
    // Gives a request that might be sent a frame later the chance to show up before the count is
    // checked.
    Frames(2);
    EXPECT_EQ(backend->Count(), 0u);
  }
}

// Goes through a login that succeeds and one that fails, so that the log lines of both outcomes
// are searched. The id may appear solely in the form LogSafeId gives it.
TEST_F(PlayfabAuthManagerTests, LogsHoldNeitherTheCustomIdNorTheSessionTicket) {
  StartConnected();
  auth->NotifyAboutDisconnect();
  auto again = auth->LoginWithDeviceId();
  UntilCalls(2);
  backend->Fail(1, 400, 1001, "AccountNotFound");
  Frames(2);
  const std::string logs = AllLogText(Logs());
  EXPECT_NE(logs.find("PLAYFAB: Trying to log into playfab with id '" + Corvane::Playfab::LogSafeId(kAdvertisingId) +
                      "'...Create account: True"),
            std::string::npos)
      << logs;
  EXPECT_NE(logs.find("PLAYFAB: Logged in using custom device id: new account: False"), std::string::npos);
  EXPECT_NE(logs.find("PLAYFAB: Login using custom device id failed: AccountNotFound"), std::string::npos);
  // These searches must find nothing, which proves something only as long as the texts match the
  // id and ticket really used in the exchange. Change them together with the fixture.
  EXPECT_EQ(logs.find(kAdvertisingId), std::string::npos) << logs;
  EXPECT_EQ(logs.find("secret-ticket-0123"), std::string::npos) << logs;
}

TEST_F(PlayfabAuthManagerTests, AProfileFromTheCacheHasNoAvatarAndAnAnswerWithoutInformationIsRefused) {
  CacheProfile("P-earlier");
  Start();
  EXPECT_FALSE(auth->Profile()->Avatar()) << "a cached profile has no avatar promise";

  UntilCalls(1);
  std::optional<std::string> rejected;
  // Succeeds as far as the transport is concerned but lacks the InfoResultPayload from which a
  // profile is made. The first answer goes to the login of the start, the second to the explicit
  // one whose rejection is checked.
  backend->Succeed(0, {{"PlayFabId", "P-7"}, {"SessionTicket", "t"}});
  auto login = auth->LoginWithDeviceId();
  login->Catch([&](const Corvane::Core::Error& error) { rejected = Corvane::Core::ErrorMessage(error); });
  UntilCalls(2);
  backend->Succeed(1, {{"PlayFabId", "P-7"}, {"SessionTicket", "t"}});
  Frames(1);
  EXPECT_EQ(rejected, std::optional<std::string>("PLAYFAB: Empty payload!"));
  // The custom id is recorded although the answer was refused, so a filled LoggedInCustomId is no
  // proof of a usable login; the profile and Connected are unaffected.
  EXPECT_EQ(auth->LoggedInCustomId(), kAdvertisingId);
  EXPECT_EQ(auth->Profile()->Id(), "P-earlier");
  EXPECT_FALSE(auth->Connected().Value());

  // A profile made from an empty payload must not fail on its missing parts: the id reads as empty
  // text. The avatar differs from the cached case above, where there is no promise at all, so
  // callers have to handle both null and pending.
  PlayfabProfile bare(packages::backend_client::GetPlayerCombinedInfoResultPayload{}, nullptr);
  EXPECT_EQ(bare.Id(), "");
  EXPECT_TRUE(bare.Avatar()) << "a fresh profile without an avatar address keeps a pending avatar";
  EXPECT_EQ(bare.Avatar()->CurrentState(), PromiseState::Pending);
}

}  // namespace
}  // namespace services_tests

namespace services_tests {
namespace {

/// Consent as the test decides it.
class FakeConsent : public Corvane::Core::Module, public Corvane::Core::IPrivacyPolicyProvider {
 public:
  explicit FakeConsent(bool answer) : answer(answer) {}
  bool IsInCompliance() const override { return answer; }
  Corvane::Core::Ref<Corvane::Core::IPromise<bool>> Comply() override {
    // Already resolved, so the consent step adds no waiting and a test needs few frames to get
    // past it.
    return Corvane::Core::Promise<bool>::Resolved(answer);
  }

 private:
  bool answer;
};

/// Downloads that the test answers.
class HeldImages : public Corvane::Core::Module, public Corvane::Core::INetworkManager {
 public:
  using Texture = std::shared_ptr<engine::Texture2D>;
  Corvane::Core::Ref<Corvane::Core::IPromise<std::string>> Get(const std::string&, std::int32_t) override {
    return Corvane::Core::Promise<std::string>::Create();
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<Texture>> DownloadImage(const std::string& url) override {
    // Records the address and keeps the promise for the test to resolve. A second download
    // replaces pending, after which the earlier promise can't be answered through this field.
    urls.push_back(url);
    pending = Corvane::Core::Promise<Texture>::Create();
    return pending;
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<std::vector<std::uint8_t>>> DownloadRaw(
      const std::string&, std::function<void(std::int64_t)>) override {
    return Corvane::Core::Promise<std::vector<std::uint8_t>>::Create();
  }

  std::vector<std::string> urls;
  Corvane::Core::Ref<Corvane::Core::Promise<Texture>> pending;
};

using PlayfabAccountTests = PlayfabAuthManagerTests;

// Consent is asked for before the login is sent. A refusal requests a quit and sends nothing; an
// absent consent module lets the login go ahead but logs an error.
TEST_F(PlayfabAccountTests, ConsentComesBeforeTheLogin) {
  struct Case {
    const char* why;
    std::optional<bool> consent;  // none: no consent module
    bool quits;
    bool warnsOfNoConsentModule;
  };
  const Case cases[] = {
      {"no consent module", std::nullopt, false, true},
      {"consent given", true, false, false},
      {"consent refused", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Logs().Clear();
    // The quit flag and the log belong to the platform and outlast a client, so both are reset
    // before a case reads them.
    Platform().ClearQuitRequest();
    MakeClient();
    std::optional<FakeConsent> consent;
    // Built in place and kept local to the round; an empty optional becomes a null provider on the
    // next line. This comes before Start, when consent is needed.
    if (c.consent) consent.emplace(*c.consent);
    privacy = consent ? &*consent : nullptr;
    Start();
    Frames(2);
    EXPECT_EQ(Platform().IsQuitRequested(), c.quits);
    EXPECT_EQ(backend->Count(), c.quits ? 0u : 1u);
    EXPECT_EQ(Logs().Contains(engine::LogLevel::Error,
                              "Using advertisement id without IPrivacyPolicyProvider. Consider adding it!"),
              c.warnsOfNoConsentModule);
    // The client has to go before consent leaves scope at the end of the round, and the pointer is
    // cleared so the next round can't pick up a destroyed object.
    auth.reset();
    privacy = nullptr;
  }
}

// A login made elsewhere is handed over as a payload and takes the same path to profile, OnLogin
// and Connected, without a device login. The rest follows the linked Facebook account through
// reading, unlinking and linking again.
TEST_F(PlayfabAccountTests, AnExternalLoginBecomesTheProfileWithItsFacebookAccount) {
  Start();
  packages::backend_client::GetPlayerCombinedInfoResultPayload payload;
  payload.PlayerProfile = packages::backend_client::PlayerProfileModel{"P-9", "Lee", ""};
  // The last part lists the linked account's id and full name; it is what makes LinkedToFacebook
  // true and supplies "Ann Lee" further down.
  payload.AccountInfo = packages::backend_client::UserAccountInfo{"P-9", std::nullopt, {{"fb-1", "Ann Lee"}}};
  int attempts = 0;
  int logins = 0;
  auth->OnLoginAttempt().Subscribe([&] { ++attempts; });
  auth->OnLogin().Subscribe([&] { ++logins; });
  auto promise = Corvane::Core::Promise<CloudActionResult>::Create();
  // The promise is created by the caller and settled by the manager, so the outcome is visible on
  // it as soon as the call returns.
  auth->ProcessExternalLogin(payload, promise);
  EXPECT_EQ(promise->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(attempts, 0) << "no device login was tried";
  EXPECT_EQ(logins, 1);
  EXPECT_TRUE(auth->Connected().Value());

  Corvane::Core::ICloudProfile* profile = auth->Profile();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->Id(), "P-9");
  ASSERT_TRUE(profile->LinkedToFacebook());
  auto facebook = profile->GetFacebookProfile();
  ASSERT_NE(facebook, nullptr);
  std::optional<std::string> name;
  facebook->Name()->Done([&](const std::string& value) { name = value; });
  EXPECT_EQ(name, std::optional<std::string>("Ann Lee"));
  // Compares pointers: the same object must come back, so that anything held by an earlier caller
  // remains valid for later ones.
  EXPECT_EQ(profile->GetFacebookProfile(), facebook) << "kept for later calls";

  profile->UnlinkFacebookProfile();
  EXPECT_FALSE(profile->LinkedToFacebook());
  EXPECT_EQ(profile->GetFacebookProfile(), nullptr);

  // A profile linked later takes its name once it is known.
  auto linked = std::make_shared<Corvane::Core::FacebookProfile>();
  linked->SetId("fb-2");
  auto later = Corvane::Core::Promise<std::string>::Create();
  linked->SetName(later);
  profile->LinkFacebookProfile(linked);
  EXPECT_TRUE(profile->LinkedToFacebook());
  // The link counts before the name is known. Resolving the name afterwards has to write it
  // through to the account data, which the next line reads straight from the concrete profile
  // class.
  later->Resolve("Bo Lee");
  EXPECT_EQ(static_cast<PlayfabProfile*>(profile)->info.AccountInfo->FacebookInfo->FullName, "Bo Lee");

  auto refused = Corvane::Core::Promise<CloudActionResult>::Create();
  std::optional<std::string> error;
  refused->Catch([&](const Corvane::Core::Error& e) { error = Corvane::Core::ErrorMessage(e); });
  // Passes a string where a payload is expected: the type is checked at run time, and a wrong one
  // rejects the promise with the same error as an empty login answer.
  auth->ProcessExternalLogin(std::string("not a payload"), refused);
  EXPECT_EQ(error, std::optional<std::string>("PLAYFAB: Empty payload!"));
}

TEST_F(PlayfabAccountTests, ANewProfileDownloadsItsAvatar) {
  HeldImages images;
  // Set before Start so that the downloader is available when the login answer creates the
  // profile.
  network = &images;
  Start();
  UntilCalls(1);
  engine::Json answer = HeldBackend::LoginAnswer(kAdvertisingId);
  answer["InfoResultPayload"]["PlayerProfile"]["AvatarUrl"] = "https://example.com/a.png";
  backend->Succeed(0, answer);
  Frames(1);
  EXPECT_EQ(images.urls, std::vector<std::string>{"https://example.com/a.png"});
  auto avatar = auth->Profile()->Avatar();
  ASSERT_TRUE(avatar);
  // The profile is usable while its picture is still loading; the avatar promise settles when the
  // download does, and a handler added after that still receives the texture.
  EXPECT_EQ(avatar->CurrentState(), PromiseState::Pending);
  auto texture = std::make_shared<engine::Texture2D>(2, 2);
  images.pending->Resolve(texture);
  std::shared_ptr<engine::Texture2D> shown;
  avatar->Done([&](const std::shared_ptr<engine::Texture2D>& value) { shown = value; });
  EXPECT_EQ(shown, texture);
  // The image source is a local and is destroyed before the fixture's members, so the client that
  // uses it has to be released first.
  auth.reset();
}

TEST_F(PlayfabAccountTests, AnotherIdLinksToTheAccountAndAnotherPlayersProfileReads) {
  StartConnected();
  bool linked = false;
  auth->LinkNewCustomId("second-id")->Done([&] { linked = true; });
  UntilCalls(2);
  EXPECT_EQ(backend->Operation(1), "LinkCustomID");
  EXPECT_EQ(backend->Body(1)["CustomId"], "second-id");
  // An empty object is a sufficient answer, as success alone matters for linking.
  backend->Succeed(1, engine::Json::object());
  Frames(1);
  EXPECT_TRUE(linked);
  // The logged-in id moves to the new one after the backend has accepted the link. The refused
  // attempt below has to leave "second-id" in place.
  EXPECT_EQ(auth->LoggedInCustomId(), "second-id");

  std::optional<std::string> error;
  auth->LinkNewCustomId("taken")->Catch([&](const Corvane::Core::Error& e) { error = Corvane::Core::ErrorMessage(e); });
  UntilCalls(3);
  backend->Fail(2, 400, 1012, "LinkedAccountAlreadyClaimed");
  Frames(1);
  EXPECT_EQ(error, std::optional<std::string>("refused"));
  EXPECT_EQ(auth->LoggedInCustomId(), "second-id");

  std::optional<std::string> name;
  // Reads another player's data without touching the own profile. The login and two link attempts
  // came before, so this is request 3.
  auth->GetProfile("P-3")->Done([&](const packages::backend_client::PlayerProfileModel& p) { name = p.DisplayName; });
  UntilCalls(4);
  EXPECT_EQ(backend->Body(3)["PlayFabId"], "P-3");
  backend->Succeed(3, {{"PlayerProfile", {{"PlayerId", "P-3"}, {"DisplayName", "Cy"}}}});
  Frames(1);
  EXPECT_EQ(name, std::optional<std::string>("Cy"));
}

}  // namespace
}  // namespace services_tests
