/*
 * Tests the reports on watched ads and install referrers, then the link to the rewards website,
 * against fakes written here. A reports test builds its object with MakeReports, triggers it
 * directly or by raising an ads event, and reads what the fake script manager recorded, in call
 * order. The reports reach the script manager and the referrer provider through callbacks into the
 * fixture, so a test can take either away after construction. The website tests instead rely on
 * cipher settings held statically by SecurityUtil, which their fixture sets and resets around each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "core/utils/SecurityUtil.h"
#include "engine/platform/RuntimePlatform.h"
#include "services/login/PlayfabProfile.h"
#include "services/reports/BackendReports.h"
#include "services/weblink/RewardsWebsite.h"

namespace services_tests {
namespace {

using Corvane::Core::CloudScriptResponseCode;
using Corvane::Playfab::BackendReports;
using Corvane::Playfab::RewardsWebsite;
using engine::Json;

/// Server functions that only record what they were asked.
class RecordingCloudScript : public Corvane::Core::Module, public Corvane::Core::ICloudScriptManager {
 public:
  struct Call {
    std::string method;
    Json args;
    bool logStreamEvent;
  };
  using ICloudScriptManager::ExecuteCloudScript;
  // Records the call and hands back a promise that is already resolved, with a null result and the
  // EmptyResponse code. A test can therefore read `calls` straight after the trigger, with no
  // client update in between. The record type and the last flag are ignored.
  Corvane::Core::Ref<Corvane::Core::IPromise<RawResult>> ExecuteCloudScript(const std::string& method, const Json& args,
                                                                            const Corvane::Core::RecordType&,
                                                                            bool logStreamEvent, bool) override {
    calls.push_back({method, args, logStreamEvent});
    return Corvane::Core::Promise<RawResult>::Resolved(RawResult(nullptr, CloudScriptResponseCode::EmptyResponse));
  }
  std::vector<Call> calls;
};

/// A referrer provider whose answers the test gives.
class HeldReferrers : public Corvane::Core::Module, public Corvane::Core::IInstallReferrerProvider {
 public:
  // Each request gets its own pending promise, kept in `asked` in request order, so a test decides
  // when and in which order the answers come.
  Corvane::Core::Ref<Corvane::Core::IPromise<Referrer>> GetReferrer() override {
    asked.push_back(Corvane::Core::Promise<Referrer>::Create());
    return asked.back();
  }
  // `call` is the index of the request: Answer(1, ...) settles the second one. `at` throws when no
  // such request was made, so a missing request fails the test instead of reading past the vector.
  void Answer(std::size_t call, const std::string& referrer) { asked.at(call)->Resolve(Referrer{referrer, {}, {}}); }
  std::vector<Corvane::Core::Ref<Corvane::Core::Promise<Referrer>>> asked;
};

/// An ads module whose two report events the test raises.
class FakeAds : public Corvane::Core::Module, public Corvane::Core::IAdsManager {
 public:
  template <class... Args>
  using Source = Corvane::Core::EventSource<Args...>;

  Corvane::Core::IStatefulEvent<bool>& BannerShown() override { return banner; }
  // Events that no test raises share `unused` or `unusedPlain`. Raising one of these sources would
  // reach the subscribers of several events at once, so an event a test needs to raise must get a
  // source of its own.
  Corvane::Core::HandlerList<const std::string&>& OnRewardedShowStarted() override { return unused.Subscribers(); }
  Corvane::Core::HandlerList<>& OnRewardedAdLoaded() override { return unusedPlain.Subscribers(); }
  Corvane::Core::HandlerList<const std::string&>& OnRewardedSuccessfully() override {
    return rewardedSuccessfully.Subscribers();
  }
  Corvane::Core::HandlerList<const std::string&>& OnRewardedClosed() override { return unused.Subscribers(); }
  Corvane::Core::HandlerList<const std::string&>& OnRewardedAttemptToShow() override { return unused.Subscribers(); }
  Corvane::Core::HandlerList<>& OnRewardedAdRequested() override { return unusedPlain.Subscribers(); }
  Corvane::Core::HandlerList<>& OnRewardedAdLoadingFailed() override { return unusedPlain.Subscribers(); }
  Corvane::Core::HandlerList<const Corvane::Core::RewardedAdErrorArgs&>& OnRewardedError() override {
    return rewardedError.Subscribers();
  }
  Corvane::Core::HandlerList<>& OnInterstitialWatched() override { return interstitialWatched.Subscribers(); }
  bool IsRewardedReady() override { return false; }
  void SetBannerShown(bool) override {}
  // The promise stays pending, because nothing keeps a way to settle it. The same holds for the
  // other two show methods.
  Corvane::Core::Ref<Corvane::Core::IPromise<Corvane::Core::RewardedShowResult>> ShowRewarded(
      const std::string&) override {
    return Corvane::Core::Promise<Corvane::Core::RewardedShowResult>::Create();
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<bool>> ShowRewardedWithLoadingWindow(const std::string&) override {
    return Corvane::Core::Promise<bool>::Create();
  }
  Corvane::Core::Ref<Corvane::Core::IPromise<>> ShowInterstitial(const std::string&) override {
    return Corvane::Core::Promise<>::Create();
  }
  bool IsInterstitialReady() override { return false; }
  bool IsBannerEnabled() const override { return false; }

  // Public, unlike the sources below, because the tests raise these two themselves.
  Source<> interstitialWatched;
  Source<const std::string&> rewardedSuccessfully;

 private:
  Corvane::Core::StatefulEvent<bool> banner{false};
  Source<const std::string&> unused;
  Source<> unusedPlain;
  Source<const Corvane::Core::RewardedAdErrorArgs&> rewardedError;
};

/// The login module holding the profile "P-7", logged in with a custom id.
class ProfileAccount : public FakeAuthentication {
 public:
  ProfileAccount() { profile.info.PlayerProfile = packages::backend_client::PlayerProfileModel{"P-7", "Ann", ""}; }
  // `hasProfile` only hides the profile. The object keeps its data, so a test can switch the
  // player off and on again under reports that already exist.
  Corvane::Core::ICloudProfile* Profile() override { return hasProfile ? &profile : nullptr; }
  // The reports send this id as `advertisementId`.
  std::string LoggedInCustomId() const override { return "ad-id-1"; }

  bool hasProfile = true;
  Corvane::Playfab::PlayfabProfile profile;
};

class BackendReportsTests : public LocalCacheFixture {
 protected:
  // The first two callbacks read the fixture's pointers when they are called, not when the reports
  // are built. Setting `cloudScript` or `referrers` to null later thus affects an existing object.
  // The build number is fixed at 57, the value the expected JSON holds.
  BackendReports MakeReports() {
    return BackendReports(account, {[this] { return cloudScript; }, [this] { return referrers; }, [] { return 57; }});
  }

  ProfileAccount account;
  RecordingCloudScript server;
  HeldReferrers referrerProvider;
  // Tests null these pointers rather than the fakes, so the recorded calls can still be checked
  // afterwards.
  Corvane::Core::ICloudScriptManager* cloudScript = &server;
  Corvane::Core::IInstallReferrerProvider* referrers = &referrerProvider;
};

TEST_F(BackendReportsTests, AdReportsNameTheProfileTheLoginIdAndTheBuild) {
  BackendReports reports = MakeReports();
  reports.Ads_OnInterstitialWatched();
  reports.Ads_OnRewardedSuccessfully("general_ad");
  // The assertion stops the test here on a wrong count, since the lines below index into the
  // vector.
  ASSERT_EQ(server.calls.size(), 2u);
  EXPECT_EQ(server.calls[0].method, "ReportInterstitialAd");
  // The comparison is on the dumped text, so the order of the keys counts as well as their values.
  EXPECT_EQ(server.calls[0].args.dump(), R"({"userId":"P-7","advertisementId":"ad-id-1","buildNumber":57})");
  EXPECT_EQ(server.calls[1].method, "ReportRewardedAd");
  EXPECT_EQ(server.calls[1].args.dump(),
            R"({"userId":"P-7","placement":"general_ad","advertisementId":"ad-id-1","buildNumber":57})");
  EXPECT_TRUE(server.calls[0].logStreamEvent && server.calls[1].logStreamEvent) << "reports change server state";
}

TEST_F(BackendReportsTests, AReportWithNowhereToGoOrNoPlayerIsSkipped) {
  BackendReports reports = MakeReports();
  // First gap: the script manager is there, but no profile can name the player.
  account.hasProfile = false;
  reports.Ads_OnInterstitialWatched();
  reports.Ads_OnRewardedSuccessfully("general_ad");
  account.hasProfile = true;
  // Second gap: the player is back, but there is no script manager to call.
  cloudScript = nullptr;
  reports.Ads_OnInterstitialWatched();
  // The provider is still asked with no script manager present, which accounts for the one entry
  // in `asked`. Its answer then has nowhere to go.
  reports.ReportInstallReferrer();
  referrerProvider.Answer(0, "utm_source=store");
  // Third gap: with no provider the request itself is skipped, so `asked` stays at one entry.
  referrers = nullptr;
  reports.ReportInstallReferrer();
  EXPECT_TRUE(server.calls.empty());
  EXPECT_EQ(referrerProvider.asked.size(), 1u);
}

TEST_F(BackendReportsTests, EachLoginReportsTheReferrerOnceItIsKnown) {
  // This installed package is what turns `isBricklyInstalled` true in the expected arguments.
  Platform().SetInstalledPackages({BackendReports::clientPackage});
  BackendReports reports = MakeReports();
  reports.ReportInstallReferrer();
  reports.ReportInstallReferrer();
  EXPECT_TRUE(server.calls.empty()) << "the report waits for the referrer";
  // The second request is answered first. Reports go out in the order of the answers, so calls[0]
  // holds "utm_source=ad" and calls[1] holds "utm_source=store".
  referrerProvider.Answer(1, "utm_source=ad");
  referrerProvider.Answer(0, "utm_source=store");
  ASSERT_EQ(server.calls.size(), 2u);
  EXPECT_EQ(server.calls[0].method, "ReportInstallReferrer");
  EXPECT_EQ(server.calls[0].args.dump(), R"({"referrer":"utm_source=ad","buildNumber":57,"isBricklyInstalled":true})");
  EXPECT_EQ(server.calls[1].args["referrer"], "utm_source=store");
}

TEST_F(BackendReportsTests, AReferrerThatArrivesAfterTheReportsEndedIsDropped) {
  {
    // The inner scope destroys the reports while the referrer promise is still pending in the
    // fake. The answer after it must not reach the destroyed object.
    BackendReports reports = MakeReports();
    reports.ReportInstallReferrer();
  }
  referrerProvider.Answer(0, "late");
  EXPECT_TRUE(server.calls.empty());
}

TEST_F(BackendReportsTests, TheAdsModulesEventsSendReportsUntilTheReportsEnd) {
  // Declared outside the inner scope so that it outlives the reports and can still raise an event
  // after they end.
  FakeAds ads;
  {
    BackendReports reports = MakeReports();
    reports.ListenTo(ads);
    ads.interstitialWatched.Raise();
    ads.rewardedSuccessfully.Raise("chest");
  }
  // The count below stays at 2, which shows that the destroyed reports no longer listen.
  ads.interstitialWatched.Raise();
  ASSERT_EQ(server.calls.size(), 2u);
  EXPECT_EQ(server.calls[1].args["placement"], "chest");
}

// The link to the rewards website, with test cipher settings.
class RewardsWebsiteTests : public LocalCacheFixture {
 protected:
  RewardsWebsiteTests() {
    Corvane::Core::SecurityUtil::Configure(
        {"TestPassPhrase16", {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d}});
  }
  // The settings are static, so without this reset they would carry over into tests that run later
  // in the same process.
  ~RewardsWebsiteTests() override { Corvane::Core::SecurityUtil::ResetForTests(); }
};

TEST_F(RewardsWebsiteTests, TheLinkCarriesTheEncipheredIdTheTitleAndThePlatform) {
  struct Case {
    engine::RuntimePlatform platform;
    const char* customId;
    const char* link;
  };
  // Both "player-42" rows expect the same `id`, so the enciphering has to give equal output for
  // equal input. Its "/" and "=" characters appear percent-encoded as %2F and %3D. With an empty
  // id both `id` and `titleId` are left out, `platform` follows the "?" directly, and the Linux
  // player is reported as android.
  const Case cases[] = {
      {engine::RuntimePlatform::Android, "player-42",
       "https://rewards.example/user?id=uRp97usgLldZFeB%2F9935ks3gxzL3RcjjQU%2FINFDHBBg%3D&titleId=leaprun"
       "&platform=android"},
      {engine::RuntimePlatform::IPhonePlayer, "player-42",
       "https://rewards.example/user?id=uRp97usgLldZFeB%2F9935ks3gxzL3RcjjQU%2FINFDHBBg%3D&titleId=leaprun"
       "&platform=ios"},
      {engine::RuntimePlatform::LinuxPlayer, "", "https://rewards.example?platform=android"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    EXPECT_EQ(RewardsWebsite::Link("https://rewards.example", c.customId, "leaprun", c.platform), c.link);
  }
}

TEST_F(RewardsWebsiteTests, AVisitOpensTheLinkAndFailsQuietlyWithoutCipherSettings) {
  Platform().SetRuntimePlatform(engine::RuntimePlatform::IPhonePlayer);
  EXPECT_TRUE(RewardsWebsite::Visit("https://rewards.example", "player-42", "leaprun"));
  ASSERT_EQ(Platform().OpenedUrls().size(), 1u);
  EXPECT_NE(Platform().OpenedUrls()[0].find("&platform=ios"), std::string::npos);
  EXPECT_EQ(Platform().OpenedUrls()[0].find("player-42"), std::string::npos) << "the id never travels in the clear";

  // From here there are no cipher settings. The visit must return false and open nothing, so the
  // count of opened links stays at 1 from the first visit.
  Corvane::Core::SecurityUtil::ResetForTests();
  engine::LogCapture logs;
  EXPECT_FALSE(RewardsWebsite::Visit("https://rewards.example", "player-42", "leaprun"));
  EXPECT_EQ(Platform().OpenedUrls().size(), 1u);
}

}  // namespace
}  // namespace services_tests
