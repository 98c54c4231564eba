/*
 * Runs the rate-us prompt as a player would meet it: the app boots with the module, the test asks
 * for the prompt, and taps travel through the real window nodes. The outcome is read from four
 * places: the promise's value, the windows shown, the state kept in player preferences and the
 * URLs the platform was asked to open. A restart gives a new module to look up, while the
 * preferences carry the rating across.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ShippedWindowsApp.h"
#include "core/interfaces/IRateUsManager.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/LogLevel.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/rateus/RateUsManager.h"
#include "ui/messages/PopUpWindow.h"
#include "ui/rateus/RateUsWindow.h"

namespace services_tests {
namespace {

using Corvane::Core::IPromise;
using Corvane::Core::Ref;
using Corvane::RateUsManager::RateUsWindow;
using Corvane::Windows::PopUpWindow;

constexpr const char* storePage = "https://play.google.com/store/apps/details?id=";

/// The shipped windows with the rate-us module and its shipped configuration, driven by taps on the shipped window.
class RateUsTest : public ShippedWindowsApp {
 protected:
  void SetUp() override {
    // This local link hides the member of the same name, which FindModule fills once the app has
    // booted.
    Corvane::Core::ModuleLink rateUs = Link("RateUsManager", "IRateUsManager");
    rateUs.configLink.Path = "Configs/RateUsConfig";
    ASSERT_NE(Boot({rateUs}), nullptr);
    FindModule();
  }

  // Has to follow every boot or restart, because the tests call the module through this stored
  // pointer. A failed ASSERT leaves this helper, not the function that called it.
  void FindModule() {
    rateUs = Corvane::Core::App<>::Core()->GetModule<Corvane::Core::IRateUsManager>();
    ASSERT_NE(rateUs, nullptr);
  }

  /// A new run of the app on the same device.
  void RestartApp() {
    ASSERT_NE(Restart(), nullptr);
    FindModule();
  }

  /// Asks, and leaves the window shown.
  Ref<IPromise<bool>> Ask() {
    Ref<IPromise<bool>> result = rateUs->TryToRateUs();
    Settle();
    return result;
  }

  /// Taps a node of a shown window, e.g. "Panel/Stars/Star4", and lets the windows settle.
  template <class W>
  void TapIn(const std::string& inside) {
    std::string path = inside;
    // Climbs from the window to the root and puts each name in front, because Tap gets the path
    // from the root down. "Panel/Later" in window W under Root becomes "W/Panel/Later", then
    // "Root/W/Panel/Later".
    for (engine::Transform* t = Get<W>()->GetTransform(); t != nullptr; t = t->Parent()) {
      path = t->GetGameObject()->Name() + "/" + path;
    }
    ASSERT_TRUE(Tap(path)) << path;
    Settle();
  }

  static std::string StoredState() { return engine::PlayerPrefs::GetString("RateUsState"); }

  Corvane::Core::IRateUsManager* rateUs = nullptr;
};

TEST_F(RateUsTest, TheFirstStartStoresNotRatedBeforeAnyPrompt) {
  EXPECT_EQ(StoredState(), R"({"wasGameRated":false})");
  EXPECT_FALSE(Get<RateUsWindow>()->IsShown());
}

TEST_F(RateUsTest, EachButtonRatesOpensTheStoreAndClosesAsItShould) {
  struct Case {
    const char* button;
    bool rates;
    bool opensStore;
  };
  // Stars 3 and 4 sit on either side of the limit: every star rates, but only 4 and 5 open the
  // store as well. Later does neither.
  const std::vector<Case> cases = {
      {"Panel/Stars/Star1", true, false}, {"Panel/Stars/Star3", true, false}, {"Panel/Stars/Star4", true, true},
      {"Panel/Stars/Star5", true, true},  {"Panel/Later", false, false},
  };
  Platform().SetIdentifier("com.leaprun.game");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The wipe must come before the restart. Otherwise the rating from Star1 would make the next
    // case resolve to false with no window to tap.
    engine::PlayerPrefs::DeleteAll();  // a fresh install
    RestartApp();
    const std::size_t urlsBefore = Platform().OpenedUrls().size();

    Ref<IPromise<bool>> result = Ask();
    ASSERT_TRUE(Get<RateUsWindow>()->IsShown());
    TapIn<RateUsWindow>(c.button);

    EXPECT_FALSE(Get<RateUsWindow>()->IsShown());
    EXPECT_EQ(ValueOf(result), std::optional<bool>(c.rates));
    EXPECT_EQ(Get<PopUpWindow>()->IsShown(), c.rates);
    EXPECT_EQ(StoredState(), c.rates ? R"({"wasGameRated":true})" : R"({"wasGameRated":false})");
    if (c.opensStore) {
      ASSERT_EQ(Platform().OpenedUrls().size(), urlsBefore + 1);
      EXPECT_EQ(Platform().OpenedUrls().back(), std::string(storePage) + "com.leaprun.game");
    } else {
      EXPECT_EQ(Platform().OpenedUrls().size(), urlsBefore);
    }
  }
}

TEST_F(RateUsTest, AfterARatingThePromptNeverShowsAgainAlsoAfterARestart) {
  Ask();
  TapIn<RateUsWindow>("Panel/Stars/Star2");
  TapIn<PopUpWindow>("Panel/Okay");

  // Pass 0 asks in the session that took the rating. Pass 1 asks after a restart, when the answer
  // has to come from storage.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Ref<IPromise<bool>> again = rateUs->TryToRateUs();
    EXPECT_EQ(ValueOf(again), std::optional<bool>(false));  // at once, before any frame
    Settle();
    EXPECT_FALSE(Get<RateUsWindow>()->IsShown());
    RestartApp();
  }
}

TEST_F(RateUsTest, ClosingWithoutARatingAsksAgainAndTheLaterRatingThanksOnce) {
  Ref<IPromise<bool>> first = Ask();
  TapIn<RateUsWindow>("Panel/Later");
  EXPECT_EQ(ValueOf(first), std::optional<bool>(false));

  Ref<IPromise<bool>> second = Ask();
  ASSERT_TRUE(Get<RateUsWindow>()->IsShown());
  TapIn<RateUsWindow>("Panel/Stars/Star1");
  EXPECT_EQ(ValueOf(second), std::optional<bool>(true));
  ASSERT_TRUE(Get<PopUpWindow>()->IsShown());

  // One thank-you for one rating: after it is closed no other one follows.
  TapIn<PopUpWindow>("Panel/Okay");
  EXPECT_FALSE(Get<PopUpWindow>()->IsShown());
  // A second thank-you could still be waiting behind the closed pop-up, so the queue is checked as
  // well as the window.
  EXPECT_EQ(manager->QueuedActionCount(), 0u);
}

TEST_F(RateUsTest, ARatingStarOffAndroidStillRatesButOnlyLogsThatTheStoreIsMissing) {
  // The platform changes after the module has booted and the log still reports it, so it is not
  // enough to look at the platform at start-up.
  Platform().SetRuntimePlatform(engine::RuntimePlatform::LinuxPlayer);
  Ref<IPromise<bool>> result = Ask();
  TapIn<RateUsWindow>("Panel/Stars/Star5");
  EXPECT_EQ(ValueOf(result), std::optional<bool>(true));
  EXPECT_TRUE(Platform().OpenedUrls().empty());
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Error, "Platform not supported"));
  EXPECT_EQ(StoredState(), R"({"wasGameRated":true})");
}

}  // namespace
}  // namespace services_tests
