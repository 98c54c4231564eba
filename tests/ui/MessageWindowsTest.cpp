/*
 * Drives the standard message windows through the shipped window manager. A test shows a window,
 * calls Settle so that queued shows and hides play out, taps a node found by its path, settles
 * again and then reads visibility, text or promises. Where a test acts in the middle of an
 * animation, it leaves Settle out on purpose. ValueOf gives a value only if the promise hands one
 * over at once, so an empty optional means it is not resolved yet. The language test passes its
 * own in-memory localisation module to the window.
 */
#include "ShippedWindowsFixture.h"
#include "core/interfaces/ILocalizationManager.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/PointerEventData.h"
#include "engine/canvas/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/SystemLanguage.h"
#include "ui/language/LanguageButton.h"
#include "ui/language/LanguageSelectorWindow.h"
#include "ui/lists/ElementSet.h"
#include "ui/messages/DialogWindow.h"
#include "ui/messages/EnterTextWindow.h"
#include "ui/messages/PopUpMessage.h"
#include "ui/messages/PopUpWindow.h"
#include "ui/messages/ProcessWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace ui_tests;
using Corvane::Core::IPromise;
using Corvane::Core::Promise;
using Corvane::Core::PromiseState;
using Corvane::Core::Ref;
using namespace Corvane::Windows;

namespace {
class MessageWindowsTest : public ShippedWindowsFixture {};

// The action given to OnOkay turns the plain message into a question with a Cancel button. It
// belongs to one showing only, so neither the button nor the action may carry over to the next.
TEST_F(MessageWindowsTest, APopUpShownAgainWithoutOkayIsAPlainMessageAgain) {
  int confirmed = 0;
  manager->Show<PopUpWindow, std::string>("generic_error");
  Get<PopUpWindow>()->OnOkay([&] { ++confirmed; });
  Settle();
  EXPECT_TRUE(Active<PopUpWindow>("Panel/Cancel"));
  EXPECT_EQ(TextOf<PopUpWindow>("Panel/Message"), Localized("generic_error"));
  ASSERT_TRUE(Tap(PathIn<PopUpWindow>("Panel/Cancel")));
  Settle();
  EXPECT_EQ(confirmed, 0);
  EXPECT_FALSE(Get<PopUpWindow>()->IsShown());

  // Cancel closed the first pop-up without running its action. Had that action been kept, Okay
  // would now raise `confirmed` to 1.
  manager->Show<PopUpWindow, std::string>("#thanks");
  Settle();
  EXPECT_FALSE(Active<PopUpWindow>("Panel/Cancel"));
  ASSERT_TRUE(Tap(PathIn<PopUpWindow>("Panel/Okay")));
  Settle();
  EXPECT_EQ(confirmed, 0);
  EXPECT_FALSE(Get<PopUpWindow>()->IsShown());
}

TEST_F(MessageWindowsTest, OkayRunsTheActionOnceBeforeTheHideAndSurvivesAQueuedShow) {
  // The dialog's show animation is running, so the pop-up's show waits in the queue.
  manager->Show<DialogWindow>();
  // Without a running animation the pop-up would not have to wait, and the test would no longer
  // cover an action attached to a queued show.
  ASSERT_TRUE(manager->IsShowingAnimation());
  std::vector<std::string> log;
  manager->Show<PopUpWindow, std::string>("generic_error");
  // Notes whether the window is still shown at the moment the action runs. The single entry
  // "shown" at the end therefore proves both the order and that it ran once.
  Get<PopUpWindow>()->OnOkay([&] { log.push_back(Get<PopUpWindow>()->IsShown() ? "shown" : "hidden"); });
  Settle();
  ASSERT_TRUE(Get<PopUpWindow>()->IsShown());
  EXPECT_TRUE(Active<PopUpWindow>("Panel/Cancel"));

  // Called directly, with no frame in between, so the second call surely falls within the hide
  // started by the first.
  Get<PopUpWindow>()->OnOkayClicked();
  Get<PopUpWindow>()->OnOkayClicked();  // a second OK during the hide finds no action
  Settle();
  EXPECT_EQ(log, std::vector<std::string>{"shown"});
}

TEST_F(MessageWindowsTest, PopUpMessageClosesOnRealTimeAndOnlyItsLatestTimerCounts) {
  // With a scale of zero, scaled time stands still, so a timer that counted it would never close
  // the message.
  engine::Time::SetTimeScale(0.0f);
  manager->Show<PopUpMessage, std::string>("#too_short");
  Step(30);
  ASSERT_TRUE(Get<PopUpMessage>()->IsShown());
  manager->Hide<PopUpMessage>();
  Settle();
  manager->Show<PopUpMessage, std::string>("#too_short");  // shown again before the first timer is due
  // The wait is measured in frames from the second show. The limit of 200 frames ends the loop if
  // the message never closes, so the check fails instead of hanging.
  const auto shownAt = engine::Time::FrameCount();
  Step(45);  // the first timer would be due now
  EXPECT_TRUE(Get<PopUpMessage>()->IsShown());
  while (Get<PopUpMessage>()->IsShown() && engine::Time::FrameCount() - shownAt < 200) Step();
  // IsShown stays true until the hide animation ends, so its 30 frames are added to the 60 of the
  // timer. A count from 87 to 93 passes; a close caused by the first timer would come out too low.
  EXPECT_NEAR(engine::Time::FrameCount() - shownAt, 60 + 30, 3);  // one second of real time, then the hide animation
  engine::Time::SetTimeScale(1.0f);
}

// Yes gives true; being replaced, Cancel and a tap on the cover all give false. No way of closing
// the dialog may leave a caller waiting.
TEST_F(MessageWindowsTest, DialogAnswersEveryPromiseItHandsOut) {
  DialogWindow* dialog = Get<DialogWindow>();
  Ref<IPromise<bool>> first = dialog->ShowDialog("dialog_question", "yes", "no");
  // Read before Show is called, so ShowDialog itself has to fill in the labels.
  EXPECT_EQ(TextOf<DialogWindow>("Panel/Yes/Label"), Localized("yes"));
  // No frame runs between the two calls, so the first promise must be settled within the second
  // ShowDialog.
  Ref<IPromise<bool>> second = dialog->ShowDialog("dialog_question", "yes", "no");
  EXPECT_EQ(ValueOf(first), std::optional<bool>(false));  // replaced: answered no

  manager->Show<DialogWindow>();
  Settle();
  ASSERT_TRUE(Tap(PathIn<DialogWindow>("Panel/Yes")));
  dialog->OnCancelClick();  // during the hide: changes nothing
  Settle();
  // The answer is fixed by the tap on Yes, so the later cancel cannot turn it into false.
  EXPECT_EQ(ValueOf(second), std::optional<bool>(true));

  Ref<IPromise<bool>> third = dialog->ShowDialog("dialog_question", "yes", "no");
  manager->Show<DialogWindow>();
  Settle();
  ASSERT_TRUE(Tap(PathIn<DialogWindow>("Panel/Cancel")));
  Settle();
  EXPECT_EQ(ValueOf(third), std::optional<bool>(false));

  Ref<IPromise<bool>> covered = dialog->ShowDialog("dialog_question", "yes", "no");
  manager->Show<DialogWindow>();
  Settle();
  TapCover();
  Settle();
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(ValueOf(covered), std::optional<bool>(false));  // closed unanswered: no
}

TEST_F(MessageWindowsTest, EnterTextCountsTheMinimumInUtf16UnitsAndKeepsWaitingOnATooShortText) {
  struct Case {
    const char* text;
    bool accepted;
  };
  // The minimum is three units: "ab" has two and fails, "abc" has three and passes. The third text
  // has four bytes but two units, so counting bytes would wrongly accept it. The fourth has two
  // characters but 2 + 1 = 3 units, so counting characters would wrongly refuse it.
  const Case cases[] = {
      {"ab", false},
      {"abc", true},
      {"\xC3\xA9\xC3\xA9", false},  // two letters of two bytes each
      {"\xF0\x9F\x98\x80z", true},  // a character outside the basic plane counts two units
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EnterTextArgs args;
    args.titleKey = "change_name";
    args.originalText = "Runner";
    args.characherLimit = 8;
    Ref<IPromise<std::string>> result = manager->Show<EnterTextWindow, EnterTextArgs, std::string>(args);
    Settle();
    EnterTextWindow* window = Get<EnterTextWindow>();
    // The field starts with the original text and takes its limit from the arguments. SetText then
    // replaces the whole content, and no case is long enough to reach the limit of 8.
    EXPECT_EQ(window->TextField()->GetText(), "Runner");
    EXPECT_EQ(window->TextField()->CharacterLimit(), 8);
    window->TextField()->SetText(c.text);
    ASSERT_TRUE(Tap(PathIn<EnterTextWindow>("Panel/Confirm")));
    Settle();
    if (c.accepted) {
      EXPECT_EQ(ValueOf(result), std::optional<std::string>(c.text));
      EXPECT_FALSE(window->IsShown());
      EXPECT_FALSE(Get<PopUpMessage>()->IsShown());
    } else {
      // A refused text leaves the promise open and the window on the screen, so the user can
      // correct it. Only the message pop-up is added.
      EXPECT_EQ(result->CurrentState(), PromiseState::Pending);
      EXPECT_TRUE(window->IsShown());
      EXPECT_TRUE(Get<PopUpMessage>()->IsShown());
      // Closes both windows, which settles the open promise with an empty text. It also clears the
      // screen for the next case: after "ab", the message would otherwise still be up when "abc"
      // expects none.
      manager->HideAll();
      Settle();
      EXPECT_EQ(ValueOf(result), std::optional<std::string>(""));
    }
  }
}

TEST_F(MessageWindowsTest, ProcessWindowFollowsTheLatestOperationOnly) {
  // An operation that has already succeeded: the hide waits for the show animation.
  manager->Show<ProcessWindow, Ref<IPromise<>>>(Promise<>::Resolved());
  EXPECT_TRUE(Get<ProcessWindow>()->IsShown());
  Settle();
  EXPECT_FALSE(Get<ProcessWindow>()->IsShown());

  // An operation that has already failed: the error panel and the close button at once.
  manager->Show<ProcessWindow, Ref<IPromise<>>>(Promise<>::Rejected(Corvane::Core::MakeError("offline")));
  EXPECT_TRUE(Active<ProcessWindow>("Panel/Error"));
  EXPECT_FALSE(Active<ProcessWindow>("Panel/Process"));
  EXPECT_TRUE(Active<ProcessWindow>("Panel/Close"));
  Settle();
  ASSERT_TRUE(Tap(PathIn<ProcessWindow>("Panel/Close")));
  Settle();
  EXPECT_FALSE(Get<ProcessWindow>()->IsShown());

  // The test keeps both promises so that it can settle them later, in the opposite order to what
  // the window needs: the old one fails while the new one is pending.
  Ref<Promise<>> stale = Promise<>::Create();
  Ref<Promise<>> latest = Promise<>::Create();
  manager->Show<ProcessWindow, Ref<IPromise<>>>(Ref<IPromise<>>(stale));
  Settle();
  // While the operation is pending there is no close button, but a Hide from code still works, as
  // the next step shows.
  EXPECT_FALSE(Active<ProcessWindow>("Panel/Close"));
  EXPECT_TRUE(Active<ProcessWindow>("Panel/Process/Spinner"));
  manager->Hide<ProcessWindow>();
  Settle();
  manager->Show<ProcessWindow, Ref<IPromise<>>>(Ref<IPromise<>>(latest));
  Settle();
  stale->Reject(Corvane::Core::MakeError("late"));
  stale = nullptr;
  EXPECT_FALSE(Active<ProcessWindow>("Panel/Error"));
  engine::Transform* spinner = Find(PathIn<ProcessWindow>("Panel/Process/Spinner"))->GetTransform();
  const float before = spinner->LocalEulerAngles().z;
  Step(15);  // a quarter turn in a quarter second of real time
  // The difference can be negative when the angle wraps, and fmod keeps the sign, so 720 is added
  // first. From 300 to 30 degrees gives 30 - 300 + 720 = 450, and the remainder is 90. A turn the
  // other way would give 270 and fail.
  EXPECT_NEAR(std::fmod(spinner->LocalEulerAngles().z - before + 720.0f, 360.0f), 90.0f, 1.0f);
  latest->Resolve();
  Settle();
  EXPECT_FALSE(Get<ProcessWindow>()->IsShown());
}

/// A localisation module with three languages, German current; setting a language raises the change.
class ThreeLanguages final : public Corvane::Core::ILocalizationManager {
 public:
  Ref<IPromise<>> Init() override { return {}; }
  void Unload() override {}
  std::vector<Corvane::Core::ModuleLink> GetDependencies() override { return {}; }
  void SetUp(Corvane::Core::IApp* /*app*/) override {}
  std::vector<Corvane::Core::LanguageId> GetAvailableLanguages() override {
    return {engine::SystemLanguage::English, engine::SystemLanguage::German, engine::SystemLanguage::French};
  }
  Corvane::Core::LanguageId CurrentLanguage() const override { return current; }
  // Echoes the key, so no table of texts is needed.
  std::string GetText(std::string_view key) override { return std::string(key); }
  std::string GetText(std::string_view key, const FormatArguments& /*args*/) override { return std::string(key); }
  Corvane::Core::HandlerList<>& OnLanguageChanged() override { return changed.Subscribers(); }
  // The new language is stored before the event is raised, so a handler that asks for
  // CurrentLanguage gets the new one. Setting the current language again is not filtered out: it
  // counts and raises too.
  void SetLanguage(Corvane::Core::LanguageId language) override {
    current = language;
    ++sets;
    changed.Raise();
  }
  Ref<IPromise<std::string>> Download(Corvane::Core::INetworkManager* /*network*/) override { return {}; }
  std::shared_ptr<const engine::Sprite> GetLanguageIcon(Corvane::Core::LanguageId /*language*/) override {
    return nullptr;
  }

  Corvane::Core::LanguageId current = engine::SystemLanguage::German;
  int sets = 0;

 private:
  Corvane::Core::EventSource<> changed;
};

TEST_F(MessageWindowsTest, LanguageSelectorFramesTheCurrentLanguageAndSwitchesOnATap) {
  ThreeLanguages languages;
  manager->Show<LanguageSelectorWindow, Corvane::Core::ILocalizationManager*>(&languages);
  Settle();

  auto* list = Find(PathIn<LanguageSelectorWindow>("List"))->GetComponent<Corvane::Utils::UI::ElementSet>();
  // Collects the names of all framed rows, so a result with one name also proves that no other row
  // kept its frame.
  const auto framed = [&] {
    std::vector<std::string> names;
    for (LanguageButton* row : list->GetActiveElements<LanguageButton>()) {
      if (row->GetTransform()->Find("Frame")->GetGameObject()->ActiveSelf()) {
        names.push_back(row->GetTransform()->Find("Name")->GetGameObject()->GetComponent<engine::Text>()->ParsedText());
      }
    }
    return names;
  };
  // Must stop the test on failure, because row 2 is indexed below and a shorter list would be read
  // past its end.
  ASSERT_EQ(list->ActiveElementsCount(), 3u);
  EXPECT_EQ(framed(), std::vector<std::string>{"German"});

  // A tap sets the language, the current one too, and moves the frame; the window stays open.
  for (const auto& [row, expected] : std::vector<std::pair<std::size_t, std::string>>{{2, "French"}, {2, "French"}}) {
    engine::PointerEventData tap;
    list->GetActiveElements<LanguageButton>()[row]->OnPointerClick(tap);
    EXPECT_EQ(framed(), std::vector<std::string>{expected});
  }
  // Row 2 is French in the module's order. The first tap moves the frame from German, the second
  // hits the current language, and both reach SetLanguage.
  EXPECT_EQ(languages.sets, 2);
  EXPECT_EQ(list->ActiveElementsCount(), 3u);
  EXPECT_TRUE(Get<LanguageSelectorWindow>()->IsShown());
  // The window was given the address of `languages`, which is destroyed when the test ends, so the
  // window is closed first.
  manager->HideAll();
  Settle();
}
}  // namespace
