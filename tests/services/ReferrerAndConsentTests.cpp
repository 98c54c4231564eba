/*
 * Checks how an install referrer is looked up and how privacy consent is asked for, both through
 * promises whose outcome is read back as plain values. The referrer tests set `next`, call the
 * provider and inspect the settled promise together with the log. The consent tests boot the
 * windowed application, call Comply, run frames until the window has settled, press its buttons
 * and then compare the promise with what PlayerPrefs holds. The two consent fixtures differ in the
 * module link: one carries no configuration, the other loads the shipped one and lets tests alter
 * it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ShippedWindowsApp.h"
#include "core/promises/Error.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/diagnostics/LogCapture.h"
#include "engine/diagnostics/LogLevel.h"
#include "packages/install_referrer/InstallReferrerClient.h"
#include "services/consent/PrivacyPolicyProvider.h"
#include "services/referrer/AndroidReferrerProvider.h"
#include "services/referrer/ReferrerProviderIOS.h"
#include "support/EngineFixture.h"
#include "ui/privacy/PrivacyPolicyWindow.h"

namespace services_tests {
namespace {

using Corvane::Core::IPromise;
using Corvane::Core::PromiseState;
using Corvane::Core::Ref;
using Corvane::PrivacyPolicy::PrivacyPolicyProvider;
using Corvane::Referrer::AndroidReferrerProvider;
using packages::install_referrer::InstallReferrerClient;
using packages::install_referrer::ReferrerDetails;
using Referrer = Corvane::Core::IInstallReferrerProvider::Referrer;

/// A referrer client whose next answer the test sets.
class ReferrerTest : public testing_support::EngineFixture {
 protected:
  // The client gets a callback that reads `next` when it runs, so a test changes the answer by
  // assigning `next` before calling GetReferrer. Members are built in declaration order: `next`,
  // then the client that reads it, then the provider that uses the client.
  ReferrerTest() : client([this] { return next; }), provider(client) {}

  /// The resolved triple, or the rejection's message.
  struct Outcome {
    std::optional<Referrer> referrer;
    std::string error;
  };
  // Call this only on a promise that settles by the time Then returns. Both handlers hold a
  // reference to the local `outcome`, which is gone once this function returns. A promise still
  // pending would give an outcome with no referrer and an empty error.
  static Outcome Settled(const Ref<IPromise<Referrer>>& promise) {
    Outcome outcome;
    promise->Then(
        [&outcome](const Referrer& value) { outcome.referrer = value; },
        [&outcome](const Corvane::Core::Error& error) { outcome.error = Corvane::Core::ErrorMessage(error); });
    return outcome;
  }

  ReferrerDetails next;
  InstallReferrerClient client;
  AndroidReferrerProvider provider;
};

// The fourth row fixes the precedence: with both a referrer and an error present, the error wins
// and the promise is rejected. An empty referrer with no error is rejected too, with a message of
// its own.
TEST_F(ReferrerTest, ResolvesTheStoresAnswerOrRejectsWithItsError) {
  // The two times differ so that a swap would show. ReferrerDetails takes install before click,
  // while the resolved Referrer holds click before install, so 1000 must come out second and 2000
  // third.
  const std::chrono::sys_seconds click{std::chrono::seconds(1000)};
  const std::chrono::sys_seconds install{std::chrono::seconds(2000)};
  struct Case {
    const char* referrer;
    const char* error;
    bool isException;
    const char* rejection;  // empty: resolves
    const char* errorLine;  // empty: none
  };
  // The middle line of the logged text is the client's error, not the rejection. In the second row
  // that error is empty, which leaves two newlines in a row, and "Empty referrer" is expected only
  // as the rejection.
  const std::vector<Case> cases = {
      {"utm_source=campaign", "", false, "", ""},
      {"", "", false, "Empty referrer", "Deferred Deep Link Error!\n\nIs Exception: False"},
      {"", "service unavailable", true, "service unavailable",
       "Deferred Deep Link Error!\nservice unavailable\nIs Exception: True"},
      {"utm_source=campaign", "feature not supported", false, "feature not supported",
       "Deferred Deep Link Error!\nfeature not supported\nIs Exception: False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.referrer) + "/" + c.error);
    next = {c.referrer, install, click, c.error, c.isException};
    engine::LogCapture log(true);
    Outcome outcome = Settled(provider.GetReferrer());
    // This info line is expected in every row, rejected ones included; with an empty referrer it
    // ends after the colon and space.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, std::string("AndroidReferrerProvider referrer: ") + c.referrer));
    if (std::string(c.rejection).empty()) {
      // This has to be an ASSERT, because the next line dereferences the optional.
      ASSERT_TRUE(outcome.referrer.has_value());
      EXPECT_EQ(*outcome.referrer, (Referrer{c.referrer, click, install}));
      EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Deferred Deep Link Error!"));
    } else {
      EXPECT_FALSE(outcome.referrer.has_value());
      EXPECT_EQ(outcome.error, c.rejection);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.errorLine));
    }
  }
}

// Two calls on the same provider must give two different answers, so nothing is kept from the
// first one. The subscriber count is checked after each call, since a handler left behind would
// also hear later answers.
TEST_F(ReferrerTest, EachCallFetchesAnewAndDropsItsSubscriptionAtTheFirstAnswer) {
  next.referrer = "first";
  Outcome first = Settled(provider.GetReferrer());
  EXPECT_EQ(client.SubscriberCount(), 0u);

  next.referrer = "second";
  // Opened after the first call, so the single entry counted below belongs to the second call.
  engine::LogCapture log(true);
  Outcome second = Settled(provider.GetReferrer());
  // Only the second call's handler hears the second answer.
  EXPECT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(std::get<0>(*first.referrer), "first");
  EXPECT_EQ(std::get<0>(*second.referrer), "second");
  EXPECT_EQ(client.SubscriberCount(), 0u);
}

// `next` is left untouched here, so neither answer can come from it. In the editor the referrer is
// the word "editor" with both times at their default, the clock's epoch.
TEST_F(ReferrerTest, TheEditorAndTheOtherStoreAnswerWithoutAskingTheClient) {
  Platform().SetIsEditor(true);
  Outcome editor = Settled(provider.GetReferrer());
  EXPECT_EQ(editor.referrer, (Referrer{"editor", {}, {}}));
  EXPECT_EQ(client.SubscriberCount(), 0u);

  Corvane::Referrer::ReferrerProviderIOS other;
  Outcome organic = Settled(other.GetReferrer());
  ASSERT_TRUE(organic.referrer.has_value());
  EXPECT_EQ(std::get<0>(*organic.referrer), "organic");
  // The organic answer carries one time for both click and install. The test pins only that they
  // are equal, not what the time is.
  EXPECT_EQ(std::get<1>(*organic.referrer), std::get<2>(*organic.referrer));
}

// The setting is an environment variable, which belongs to the whole process. It is removed first
// so that a value from the shell cannot change the default case, and removed again at the end so
// that later tests don't inherit it.
TEST(InstallReferrerSetting, IsOrganicUnlessSet) {
  unsetenv("LEAPRUN_INSTALL_REFERRER");
  EXPECT_EQ(InstallReferrerClient::FromSetting().referrer, "organic");
  setenv("LEAPRUN_INSTALL_REFERRER", "utm_source=friend", 1);
  EXPECT_EQ(InstallReferrerClient::FromSetting().referrer, "utm_source=friend");
  unsetenv("LEAPRUN_INSTALL_REFERRER");
}

/// The shipped windows with the consent module, which has no configuration and so asks with its defaults.
class ConsentTest : public ShippedWindowsApp {
 protected:
  // The module exists only once Boot has built the application, so the lookup follows it. A failed
  // ASSERT here is fatal and keeps the test body from running with a null `consent`.
  void SetUp() override {
    ASSERT_NE(Boot({Link("PrivacyPolicyProvider", "IPrivacyPolicyProvider")}), nullptr);
    consent = Corvane::Core::App<>::Core()->GetModule<Corvane::Core::IPrivacyPolicyProvider>();
    ASSERT_NE(consent, nullptr);
  }

  /// Asks, answers in the window with `accept`, and returns what Comply resolved with.
  std::optional<bool> AskAndAnswer(bool accept) {
    // Comply returns before the player has answered, so the promise is kept while frames run. The
    // first Settle lets the window finish opening, the second lets it finish after the click. An
    // empty optional from ValueOf would mean the promise is still pending.
    Ref<IPromise<bool>> result = consent->Comply();
    Settle();
    auto* window = Get<Corvane::Windows::PrivacyPolicyWindow>();
    EXPECT_TRUE(window->IsShown());
    if (accept) {
      // The agreement is switched on before the click, in the order a player has to follow when
      // Accept starts out not interactable.
      window->OnAgreementToggleValueChanged(true);
      window->OnAccepClick();
    } else {
      window->OnDenyClick();
    }
    Settle();
    return ValueOf(result);
  }

  Corvane::Core::IPrivacyPolicyProvider* consent = nullptr;
};

// Declining and accepting both resolve with true, so the promise alone cannot tell them apart. The
// difference lies in PlayerPrefs: a decline leaves the key absent and the next Comply shows the
// window again, while accepting stores 1 and ends the asking.
TEST_F(ConsentTest, ADeclineGoesOnButIsNeverStoredSoTheWindowReturns) {
  EXPECT_FALSE(consent->IsInCompliance());
  EXPECT_EQ(AskAndAnswer(false), std::optional<bool>(true));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrivacyPolicyProvider::PRIVACY_POLICY_ACCEPTED_KEY));
  EXPECT_FALSE(consent->IsInCompliance());

  EXPECT_EQ(AskAndAnswer(true), std::optional<bool>(true));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PrivacyPolicyProvider::PRIVACY_POLICY_ACCEPTED_KEY), 1);
  EXPECT_TRUE(consent->IsInCompliance());

  // Accepted: answered at once, without the window.
  Ref<IPromise<bool>> again = consent->Comply();
  Settle();
  EXPECT_EQ(ValueOf(again), std::optional<bool>(true));
  EXPECT_FALSE(Get<Corvane::Windows::PrivacyPolicyWindow>()->IsShown());
}

// Storing 0 does not withdraw consent: both IsInCompliance and Comply still treat it as given.
// Only an absent key makes the module ask.
TEST_F(ConsentTest, AStoredKeyOfAnyValueCountsAsAccepted) {
  engine::PlayerPrefs::SetInt(PrivacyPolicyProvider::PRIVACY_POLICY_ACCEPTED_KEY, 0);
  EXPECT_TRUE(consent->IsInCompliance());
  Ref<IPromise<bool>> result = consent->Comply();
  Settle();
  EXPECT_EQ(ValueOf(result), std::optional<bool>(true));
  EXPECT_FALSE(Get<Corvane::Windows::PrivacyPolicyWindow>()->IsShown());
}

/// The consent module with its shipped configuration.
class ShippedConsentTest : public ShippedWindowsApp {
 protected:
  void SetUp() override {
    Corvane::Core::ModuleLink link = Link("PrivacyPolicyProvider", "IPrivacyPolicyProvider");
    link.configLink = Corvane::Core::ModuleConfigLink("Configs/PrivacyPolicyConfig");
    ASSERT_NE(Boot({link}), nullptr);
    consent = Corvane::Core::App<>::Core()->GetModule<Corvane::Core::IPrivacyPolicyProvider>();
    ASSERT_NE(consent, nullptr);
    // The module reads the one loaded copy of its configuration, which the tests below change in place.
    config = engine::Resources::Load<Corvane::PrivacyPolicy::PrivacyPolicyConfig>("Configs/PrivacyPolicyConfig");
    ASSERT_NE(config, nullptr);
  }

  // The path is looked up from the window's own transform. Callers dereference the result
  // directly, so a renamed object in the window's asset would crash the test rather than fail an
  // expectation.
  engine::Transform* InWindow(std::string_view path) {
    return Get<Corvane::Windows::PrivacyPolicyWindow>()->GetTransform()->Find(path);
  }

  Corvane::Core::IPrivacyPolicyProvider* consent = nullptr;
  std::shared_ptr<Corvane::PrivacyPolicy::PrivacyPolicyConfig> config;
};

TEST_F(ShippedConsentTest, AsksWithTheConfiguredMessageAndTheAgreementSwitchedOff) {
  EXPECT_TRUE(config->showOnLoad);
  EXPECT_FALSE(config->enableToggleByDefault);
  // The two addresses differ, so passing them in the wrong order would change the expected text.
  config->privacyLink = "https://example.org/privacy";
  config->termsOfServiceLink = "https://example.org/terms";
  Ref<IPromise<bool>> result = consent->Comply();
  Settle();
  ASSERT_TRUE(Get<Corvane::Windows::PrivacyPolicyWindow>()->IsShown());
  // No text table holds the key, so the message is the key, formatted with the two addresses.
  EXPECT_EQ(InWindow("Panel/Policy")->GetGameObject()->GetComponent<engine::Text>()->GetText(),
            Corvane::Core::App<>::Core()->Local()->GetText(config->localizationKey, config->privacyLink,
                                                           config->termsOfServiceLink));
  // Accept cannot be pressed yet because the toggle starts switched off, as
  // `enableToggleByDefault` being false asks.
  EXPECT_FALSE(InWindow("Panel/Accept")->GetGameObject()->GetComponent<engine::Button>()->IsInteractable());
  // The window is open but unanswered, so the promise must still be pending.
  EXPECT_FALSE(ValueOf(result).has_value());
}

// Consent granted this way is not remembered: Comply resolves with true, yet IsInCompliance stays
// false and the key stays absent.
TEST_F(ShippedConsentTest, WhenNotAskedOnLoadConsentIsGrantedAtOnceAndNothingIsStored) {
  config->showOnLoad = false;
  Ref<IPromise<bool>> result = consent->Comply();
  // Read before any frame runs, which shows that the promise was resolved inside Comply itself.
  EXPECT_EQ(ValueOf(result), std::optional<bool>(true));
  Settle();
  EXPECT_FALSE(Get<Corvane::Windows::PrivacyPolicyWindow>()->IsShown());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrivacyPolicyProvider::PRIVACY_POLICY_ACCEPTED_KEY));
  EXPECT_FALSE(consent->IsInCompliance());
}

}  // namespace
}  // namespace services_tests
