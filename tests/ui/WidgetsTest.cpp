/*
 * Runs the small UI widgets on the engine: bouncing, async and physics buttons, a toggle, links,
 * downloaded images, click reminders, and localized and wallet labels. A typical test builds a
 * node, adds and configures its components, activates it, then drives it with taps, promises or
 * frame steps and reads the state back. The wallet tests turn the start-up order round: their
 * labels exist first, and Boot follows once the fake module has been registered and, where wanted,
 * linked.
 */
#include "WindowsFixture.h"
#include "core/app/CoreModuleTypes.h"
#include "core/events/StatefulEvent.h"
#include "core/interfaces/ILocalizationManager.h"
#include "core/interfaces/IWalletManager.h"
#include "core/modules/Module.h"
#include "engine/assets/Texture2D.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/Text.h"
#include "engine/diagnostics/LogLevel.h"
#include "engine/input/InputSystem.h"
#include "ui/widgets/AsyncButton.h"
#include "ui/widgets/BounceAnimation.h"
#include "ui/widgets/ButtonClickBounce.h"
#include "ui/widgets/ClickReminder.h"
#include "ui/widgets/DownloadabeRawImage.h"
#include "ui/widgets/HyperLink.h"
#include "ui/widgets/LocalizedText.h"
#include "ui/widgets/Physics2DButton.h"
#include "ui/widgets/SimpleToggle.h"
#include "ui/widgets/WalletView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ui_tests;
using Corvane::Core::IPromise;
using Corvane::Core::Promise;
using Corvane::Core::Ref;
using namespace Corvane::Windows;

namespace {
/// The booted framework with one canvas of widgets. Widgets are added to inactive nodes and set up before the nodes
/// wake, as a template would load them.
class WidgetsTest : public WindowsFixture {
 protected:
  void SetUp() override {
    // A failed boot leaves SetUp here, and googletest then skips the test body, so no test runs
    // without a canvas.
    ASSERT_NE(Boot(), nullptr);
    canvas = MakeCanvas("Widgets", 10);
  }

  /// A tappable node, inactive until the test wakes it.
  engine::GameObject* Node(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject* node = MakeNode(name, parent != nullptr ? parent : canvas, {300, 120});
    node->AddComponent<engine::Image>();
    node->SetActive(false);
    return node;
  }

  engine::GameObject* canvas = nullptr;
};

using TexturePromise = Promise<std::shared_ptr<engine::Texture2D>>;

// The start scale is 2 instead of 1, which shows that the shrink is relative to the node's own
// scale: 90 % of 2 is 1.8, and the upper bound of 92 % is 1.84.
TEST_F(WidgetsTest, BounceShrinksOnPressAndAQuickReleaseEndsExactlyAtTheStartScale) {
  engine::GameObject* node = Node("Play");
  node->GetTransform()->SetLocalScale({2, 2, 2});
  auto* bounce = node->AddComponent<BounceAnimation>();
  node->SetActive(true);

  bounce->Release();  // a release without a press does nothing
  Step(3);
  EXPECT_EQ(node->GetTransform()->LocalScale(), engine::Vector3(2, 2, 2));

  bounce->Click();
  Step(20);  // the press ends just short of 90 %: it takes no last step at t = 1
  const float pressed = node->GetTransform()->LocalScale().x;
  EXPECT_LT(pressed, 2 * 0.92f);
  EXPECT_GE(pressed, 2 * 0.9f);

  bounce->Release();
  Step(20);
  // The press may stop short of its target, but the release has to land back on the start scale,
  // or each tap would leave the button slightly smaller.
  EXPECT_EQ(node->GetTransform()->LocalScale(), engine::Vector3(2, 2, 2));

  // A release two frames into a press runs both routines; the bounce ends last and restores the scale.
  bounce->Click();
  Step(2);
  bounce->Release();
  Step(30);
  EXPECT_EQ(node->GetTransform()->LocalScale(), engine::Vector3(2, 2, 2));
  // The start scale must not be read again from a half-shrunk node, or later bounces would return
  // to the wrong size.
  EXPECT_EQ(bounce->StartScale(), engine::Vector3(2, 2, 2));
}

TEST_F(WidgetsTest, TheBounceGoesOnWhileTheButtonsObjectIsHidden) {
  engine::GameObject* node = Node("Play");
  auto* bounce = node->AddComponent<BounceAnimation>();
  node->SetActive(true);
  bounce->Click();
  Step(20);
  bounce->Release();
  // Hidden in the middle of the bounce. If the animation stopped with the object, the scale would
  // stay part way and the button would come back shrunken.
  node->SetActive(false);
  Step(20);
  EXPECT_EQ(node->GetTransform()->LocalScale(), engine::Vector3::one);
}

TEST_F(WidgetsTest, ClickBounceShrinksAnInteractableButtonOnlyAndAddsItsBounce) {
  for (const bool interactable : {true, false}) {
    SCOPED_TRACE(interactable ? "interactable" : "not interactable");
    engine::GameObject* node = Node(interactable ? "On" : "Off");
    auto* button = node->AddComponent<engine::Button>();
    button->SetInteractable(interactable);
    auto* clickBounce = node->AddComponent<ButtonClickBounce>();
    node->SetActive(true);
    // The test added no BounceAnimation itself, so the click bounce must have supplied one by the
    // time the node is awake.
    ASSERT_NE(clickBounce->Bounce(), nullptr);

    const engine::Vector2 centre = ScreenRect(std::string("Widgets/") + node->Name()).Center();
    // The touch is sent as separate Began and Ended phases because the pressed scale has to be
    // read between them.
    Engine().Input().InjectTouch(0, centre, engine::TouchPhase::Began);
    Step(15);
    const float pressed = node->GetTransform()->LocalScale().x;
    Engine().Input().InjectTouch(0, centre, engine::TouchPhase::Ended);
    Step(20);
    if (interactable) {
      EXPECT_LT(pressed, 0.95f);
    } else {
      // Exactly 1: a button that is not interactable must not even begin to shrink.
      EXPECT_EQ(pressed, 1.0f);
    }
    EXPECT_EQ(node->GetTransform()->LocalScale(), engine::Vector3::one);
  }
}

TEST_F(WidgetsTest, Physics2DButtonWithoutAnEventModuleLogsOnceAndStillHandlesItsOwnCalls) {
  engine::GameObject* node = Node("Crate");
  auto* button = node->AddComponent<Physics2DButton>();
  node->SetActive(true);
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  button->AddListener([&] { ++clicks; });
  // One error in total, although the node woke up and two listeners were added.
  EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Error, "Physics2DButton requires IEventManager module!"));

  // OnClick is called directly, so the missing event module plays no part. Both listeners run,
  // which takes the count from 0 to 2.
  button->OnClick({});
  EXPECT_EQ(clicks, 2);
  button->SetInteractable(false);
  // The interactable flag is checked in OnClick itself, so a direct call is blocked as well and
  // the count stays at 2.
  button->OnClick({});
  EXPECT_EQ(clicks, 2);
}

/// An async button whose operation hands out the promise the test chooses.
class AsyncButtonTest : public WidgetsTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because Node places the button on the canvas made there.
    WidgetsTest::SetUp();
    node = Node("Claim");
    node->AddComponent<engine::Button>();
    loadingGroup = MakeNode("Loading", node);
    mainGroup = MakeNode("Main", node);
    button = node->AddComponent<AsyncButton>();
    // The groups are handed over before the node wakes, so the button can show its idle look from
    // the start; the first test checks this before any tap.
    button->SetGroups(loadingGroup, mainGroup);
    node->SetActive(true);
  }

  void Init(std::function<Ref<IPromise<>>()> operation) {
    button->Init([this, operation] {
      // Counted before the operation is called, so a run that throws is counted too.
      ++runs;
      return operation();
    });
  }

  // Checks the look and the pending flag together, because the two can differ: enabling the button
  // again shows the main group while the operation is still pending.
  bool Idle() const { return !loadingGroup->ActiveSelf() && mainGroup->ActiveSelf() && !button->Loading(); }

  engine::GameObject* node = nullptr;
  engine::GameObject* loadingGroup = nullptr;
  engine::GameObject* mainGroup = nullptr;
  AsyncButton* button = nullptr;
  int runs = 0;
};

TEST_F(AsyncButtonTest, ShowsLoadingUntilTheOperationSettlesAndIgnoresTapsMeanwhile) {
  EXPECT_TRUE(Idle());
  ASSERT_TRUE(Tap("Widgets/Claim"));  // no operation yet: nothing happens
  EXPECT_TRUE(Idle());

  Ref<Promise<>> pending = Promise<>::Create();
  Init([&] { return Ref<IPromise<>>(pending); });
  ASSERT_TRUE(Tap("Widgets/Claim"));
  EXPECT_TRUE(loadingGroup->ActiveSelf());
  EXPECT_FALSE(mainGroup->ActiveSelf());
  // The tap reaches the button but starts nothing, so the run count stays at 1 while the first
  // promise is pending.
  ASSERT_TRUE(Tap("Widgets/Claim"));
  EXPECT_EQ(runs, 1);

  // Enabling shows the idle look but the operation still counts as pending.
  button->SetEnabled(false);
  button->SetEnabled(true);
  EXPECT_TRUE(mainGroup->ActiveSelf());
  EXPECT_TRUE(button->Loading());
  // The main group is visible again at this point, so it is the pending flag, not the look, that
  // must stop a second run.
  button->OnClick();
  EXPECT_EQ(runs, 1);

  pending->Resolve();
  // No frame is stepped after Resolve: the button returns to idle within that call.
  EXPECT_TRUE(Idle());
  // The operation hands out the same promise, by now resolved, so this second run has nothing to
  // wait for.
  ASSERT_TRUE(Tap("Widgets/Claim"));
  EXPECT_EQ(runs, 2);
}

// Each operation is over by the time OnClick returns. An exception must not leave OnClick, and an
// empty promise reference counts as finished.
TEST_F(AsyncButtonTest, SettledRejectedOrThrowingOperationsGiveTheButtonBack) {
  struct Case {
    const char* name;
    std::function<Ref<IPromise<>>()> operation;
  };
  const std::vector<Case> cases = {
      {"already resolved", [] { return Promise<>::Resolved(); }},
      {"already rejected", [] { return Promise<>::Rejected(Corvane::Core::MakeError("offline")); }},
      {"throws", []() -> Ref<IPromise<>> { throw std::runtime_error("no wallet"); }},
      {"no promise", [] { return Ref<IPromise<>>(); }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // All rows share one button and Init replaces its operation, so only the counter needs
    // resetting.
    runs = 0;
    Init(row.operation);
    button->OnClick();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(Idle());
    // The second click proves that the button accepts work again and does not merely look idle.
    button->OnClick();
    EXPECT_EQ(runs, 2);
  }
}

TEST_F(WidgetsTest, ToggleSetValueIsSilentAndATapRaisesTheNewValue) {
  engine::GameObject* node = Node("Sound");
  engine::GameObject* on = MakeNode("On", node);
  engine::GameObject* off = MakeNode("Off", node);
  auto* toggle = node->AddComponent<SimpleToggle>();
  toggle->SetStateObjects(on, off);
  node->SetActive(true);
  // Waking the toggle applies its off state to both objects, before any value has been set.
  EXPECT_FALSE(on->ActiveSelf());
  EXPECT_TRUE(off->ActiveSelf());

  std::vector<bool> raised;
  toggle->OnValueChanged().AddListener([&](bool value) { raised.push_back(value); });
  toggle->SetValue(true);
  // A value set from code changes the visible state but must not reach the listeners, so code can
  // load a stored setting without triggering a reaction to it.
  EXPECT_TRUE(raised.empty());
  EXPECT_TRUE(on->ActiveSelf());
  EXPECT_FALSE(off->ActiveSelf());

  ASSERT_TRUE(Tap("Widgets/Sound"));
  // The tap turns true into false. This single entry also confirms that the earlier SetValue left
  // nothing behind.
  EXPECT_EQ(raised, std::vector<bool>{false});
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(on->ActiveSelf());
  EXPECT_TRUE(off->ActiveSelf());
}

TEST_F(WidgetsTest, HyperLinkRaisesTheLinkUnderTheTapAndOpensOnlyWebAddresses) {
  struct Case {
    const char* link;
    bool openOnClick;
    bool opened;
  };
  // Opening needs both a web address and the flag: the third row fails on the flag alone, the last
  // two on the scheme alone.
  const Case cases[] = {
      {"https://leaprun.example/privacy", true, true},
      {"http://leaprun.example/terms", true, true},
      {"https://leaprun.example/privacy", false, false},
      {"file:///etc/passwd", true, false},
      {"javascript:alert(1)", true, false},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string name = "Policy" + std::to_string(row++);
    engine::GameObject* node = MakeNode(name, canvas, {600, 120});
    auto* text = node->AddComponent<engine::Text>();
    text->SetRichTextEnabled(true);
    text->SetText(std::string("Read <link=\"") + c.link + "\">this</link>");
    auto* link = node->AddComponent<HyperLink>();
    link->SetOpenLinkOnClick(c.openOnClick);
    std::vector<std::string> clicked;
    link->OnLinkClicked().AddListener([&](const std::string& id) { clicked.push_back(id); });
    // Glyph boxes and the node's place are read below, so the layout has to be up to date first.
    Layout();

    // The list of opened addresses grows across the rows, so each row compares against its own
    // starting size.
    const std::size_t before = Platform().OpenedUrls().size();
    // The word before the link is not a link.
    const engine::TextGlyph& plain = text->Layout().glyphs.front();
    // The last glyph is the "s" of "this", which lies inside the link; the first is the "R" of
    // "Read", outside it.
    const engine::TextGlyph& linked = text->Layout().glyphs.back();
    for (const engine::TextGlyph* glyph : {&plain, &linked}) {
      // Glyph boxes are in the node's local space. The centre of the box is taken and then moved
      // to screen space for the tap.
      const engine::Vector3 local{glyph->box.x + glyph->box.width / 2, glyph->box.y + glyph->box.height / 2, 0};
      const engine::Vector3 screen = node->GetTransform()->TransformPoint(local);
      TapAt({screen.x, screen.y});
    }
    // Two taps, one event: the plain word raises nothing. The event carries the link in every row,
    // including those whose address is not opened.
    EXPECT_EQ(clicked, std::vector<std::string>{c.link});
    EXPECT_EQ(Platform().OpenedUrls().size() - before, c.opened ? 1u : 0u);
    // The next row puts its node in the same place, so this one is switched off to keep it from
    // taking those taps.
    node->SetActive(false);
  }
}

TEST_F(WidgetsTest, RawImageShowsOnlyTheLatestTextureAndFallsBackWhenMissingOrRejected) {
  engine::GameObject* node = Node("Banner");
  engine::GameObject* icon = MakeNode("Spinner", node);
  node->AddComponent<engine::RawImage>();
  auto* image = node->AddComponent<DownloadabeRawImage>();
  // Three separate objects: the checks below compare the pointers, so they tell which texture is
  // shown, not what it contains.
  auto fallback = std::make_shared<engine::Texture2D>(1, 1);
  auto first = std::make_shared<engine::Texture2D>(2, 2);
  auto second = std::make_shared<engine::Texture2D>(3, 3);
  image->SetLoadingIcon(icon->GetTransform());
  image->SetFallbackTexture(fallback);
  node->SetActive(true);
  engine::RawImage* raw = image->Image();

  Ref<TexturePromise> slow = TexturePromise::Create();
  Ref<TexturePromise> fast = TexturePromise::Create();
  image->SetUp(slow);
  // While a promise is pending the spinner is visible and the image is disabled, so no earlier
  // texture shows through.
  EXPECT_TRUE(icon->ActiveSelf());
  EXPECT_FALSE(raw->Enabled());
  Step(15);  // a quarter turn per 15 frames of real time
  // The sign matters: a quarter turn in the other direction would miss 90 by half a turn.
  EXPECT_NEAR(std::abs(icon->GetTransform()->LocalEulerAngles().z - 90.0f), 0.0f, 0.5f);

  image->SetUp(fast);
  // The newer promise settles first. If results were not matched to their set-up, the older one on
  // the next line would replace the right texture.
  fast->Resolve(second);
  slow->Resolve(first);  // late: an older set-up
  EXPECT_EQ(raw->GetTexture(), second);
  EXPECT_TRUE(raw->Enabled());
  EXPECT_FALSE(icon->ActiveSelf());

  Ref<TexturePromise> failing = TexturePromise::Create();
  image->SetUp(failing);
  // A rejection has to end the loading state as well, or the spinner would turn for ever over a
  // disabled image.
  failing->Reject(Corvane::Core::MakeError("404"));
  EXPECT_EQ(raw->GetTexture(), fallback);
  EXPECT_TRUE(raw->Enabled());
  EXPECT_FALSE(icon->ActiveSelf());

  // The fallback is still showing from the rejection, so another texture is put in first;
  // otherwise the last check would pass even if the empty set-up did nothing.
  image->SetTexture(first);
  image->SetUp({});
  EXPECT_EQ(raw->GetTexture(), fallback);
}

TEST_F(WidgetsTest, ClickReminderShowsTheIconOnlyWhenMoreThanItsHoursHavePassed) {
  constexpr std::int64_t now = 1'800'000'000;
  Platform().SetDeviceUnixTime(now);
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    bool shown;
  };
  // The limit is strict: 86400 seconds ago is still quiet, 90000 seconds ago shows the icon. Text
  // that cannot be read counts as never clicked. With "x" appended, the current time would hide
  // the icon if the extra letter were ignored, so the whole string has to match.
  const std::vector<Case> cases = {
      {"never clicked", std::nullopt, true},
      {"23 hours ago", ClickReminder::FormatUtc(now - 23 * 3600), false},
      {"exactly 24 hours ago", ClickReminder::FormatUtc(now - 24 * 3600), false},
      {"25 hours ago", ClickReminder::FormatUtc(now - 25 * 3600), true},
      {"unreadable", std::string("yesterday"), true},
      {"trailing garbage", ClickReminder::FormatUtc(now) + "x", true},
      {"impossible date", std::string("2026-02-30T10:00:00Z"), true},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row number gives each node its own name, so a time stored for one row does not turn up
    // in the next.
    engine::GameObject* node = Node("Gift" + std::to_string(row++));
    engine::GameObject* icon = MakeNode("Dot", node);
    auto* button = node->AddComponent<engine::Button>();
    auto* reminder = node->AddComponent<ClickReminder>();
    reminder->SetButton(button);
    reminder->SetReminderIcon(icon);
    // Stored before the node wakes, so the reminder finds it on its first check. The key is asked
    // from the reminder instead of being spelled out here.
    if (c.stored) engine::PlayerPrefs::SetString(reminder->Key(), *c.stored);
    node->SetActive(true);
    Step();
    EXPECT_EQ(icon->ActiveSelf(), c.shown);
  }
}

TEST_F(WidgetsTest, ClickReminderClickHidesTheIconAndTwoButtonsOfOneNameKeepApart) {
  Platform().SetDeviceUnixTime(1'800'000'000);
  // The two parents are 600 apart and each is 400 high, so they do not overlap and a tap on one
  // gift cannot land on the other.
  engine::GameObject* shop = MakeNode("Shop", canvas, {400, 400}, {0, 300});
  engine::GameObject* menu = MakeNode("Menu", canvas, {400, 400}, {0, -300});
  std::vector<engine::GameObject*> icons;
  std::vector<ClickReminder*> reminders;
  for (engine::GameObject* parent : {shop, menu}) {
    engine::GameObject* node = Node("Gift", parent);
    icons.push_back(MakeNode("Dot", node));
    auto* reminder = node->AddComponent<ClickReminder>();
    reminder->SetButton(node->AddComponent<engine::Button>());
    reminder->SetReminderIcon(icons.back());
    reminders.push_back(reminder);
    node->SetActive(true);
  }
  Step();
  // Both nodes are called "Gift" and differ only in their parent, so the key has to depend on more
  // than the node's own name.
  EXPECT_NE(reminders[0]->Key(), reminders[1]->Key());
  EXPECT_TRUE(icons[0]->ActiveSelf());

  ASSERT_TRUE(Tap("Widgets/Shop/Gift"));
  EXPECT_FALSE(icons[0]->ActiveSelf());
  EXPECT_TRUE(icons[1]->ActiveSelf());
  // The click stores the device time under its own key; the other reminder's key must stay absent,
  // or its icon would vanish on the next check.
  EXPECT_EQ(engine::PlayerPrefs::GetString(reminders[0]->Key()), ClickReminder::FormatUtc(1'800'000'000));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(reminders[1]->Key()));
  EXPECT_EQ(ClickReminder::ParseUtc(ClickReminder::FormatUtc(1'800'000'000)), 1'800'000'000);
}

TEST_F(WidgetsTest, LocalizedTextTranslatesWhenEnabledAndOnLanguageChangeUntilItIsDestroyed) {
  engine::GameObject* node = Node("Title");
  auto* text = node->AddComponent<engine::Text>();
  text->SetText("authored");
  auto* localized = node->AddComponent<LocalizedText>();
  localized->SetKey("  menu_play ");
  node->SetActive(true);
  Corvane::Core::ILocalizationManager* localization = Corvane::Core::App<>::Core()->Local();
  // The expected text is looked up with the same padded key, so the test does not depend on a
  // particular translation.
  EXPECT_EQ(text->ParsedText(), localization->GetText("  menu_play "));
  // Makes sure that the label really changed and did not just keep its first text.
  EXPECT_NE(text->ParsedText(), "authored");

  text->SetText("stale");
  // Setting the language that is already active still counts as a change: the stale text must be
  // replaced.
  localization->SetLanguage(localization->CurrentLanguage());
  EXPECT_EQ(text->ParsedText(), localization->GetText("  menu_play "));

  engine::Object::Destroy(node);
  // Destroy takes effect with the frame, so one step has to pass before the label is gone.
  Step();
  localization->SetLanguage(localization->CurrentLanguage());  // reaches no destroyed label
}
}  // namespace

namespace {
/// A wallet module whose balance the test sets; the latest one made is `Current`.
class FakeWalletManager final : public Corvane::Core::Module, public Corvane::Core::IWalletManager {
 public:
  // The framework creates the module, so this pointer is how a test reaches it. The destructor
  // clears it, which keeps a later test from finding a module that no longer exists.
  FakeWalletManager() { current = this; }
  ~FakeWalletManager() override { current = nullptr; }

  Ref<IPromise<>> Refresh() override { return Promise<>::Resolved(); }
  void ForceRefresh(std::int32_t amount) override { credits.SetValue(amount); }
  Corvane::Core::IStatefulEvent<std::int32_t>& Credits() override { return credits; }
  std::string Country() const override { return "DE"; }

  static FakeWalletManager* Current() { return current; }

 private:
  // The starting balance; the labels are expected to read "120" right after the boot, before any
  // refresh.
  Corvane::Core::StatefulEvent<std::int32_t> credits{120};
  static inline FakeWalletManager* current = nullptr;
};

/// Wallet labels made before the application starts, as a scene's labels are.
class WalletViewTest : public WindowsFixture {
 protected:
  WalletViewTest() {
    // Registering only makes the type known to the application. The module comes to life when a
    // test also names it in extraLinks before Boot.
    Corvane::Core::CoreModuleTypes::RegisterModule<FakeWalletManager, Corvane::Core::Module,
                                                   Corvane::Core::IWalletManager>(registry, "FakeWalletManager");
    canvas = MakeCanvas("Wallet", 10);
  }

  engine::Text* Label(const std::string& name) {
    engine::GameObject* node = MakeNode(name, canvas, {300, 120});
    auto* text = node->AddComponent<engine::Text>();
    text->SetText("---");
    // Switched off while the view is added, so that it wakes with its text already assigned. The
    // dashes mark a label that nothing has written to yet.
    node->SetActive(false);
    node->AddComponent<WalletView>()->SetAmountText(text);
    node->SetActive(true);
    return text;
  }

  engine::GameObject* canvas = nullptr;
};

TEST_F(WalletViewTest, ShowsTheBalanceOnceTheApplicationIsReadyAndEveryChangeUntilItIsDestroyed) {
  // The link has to be in place before Boot, because the modules are set up there.
  extraLinks = {Link("FakeWalletManager", "IWalletManager")};
  engine::Text* shown = Label("Balance");
  engine::Text* destroyed = Label("Gone");
  EXPECT_EQ(shown->GetText(), "---");  // the application is not ready yet
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(FakeWalletManager::Current(), nullptr);
  EXPECT_EQ(shown->GetText(), "120");
  EXPECT_EQ(destroyed->GetText(), "120");

  engine::Object::Destroy(destroyed->GetGameObject());
  Step();
  // The destroyed label subscribed as well, so this change also checks that its subscription ended
  // with it.
  FakeWalletManager::Current()->ForceRefresh(-35);
  EXPECT_EQ(shown->GetText(), "-35");
  FakeWalletManager::Current()->ForceRefresh(1000000);
  // The balance is written as plain digits, without separators or a short form.
  EXPECT_EQ(shown->GetText(), "1000000");
}

// The fake is registered but not linked, so the boot succeeds without a wallet and the view has to
// cope with its absence.
TEST_F(WalletViewTest, WithoutAWalletModuleTheLabelStaysAsAuthored) {
  engine::Text* label = Label("Balance");
  ASSERT_NE(Boot(), nullptr);
  EXPECT_EQ(label->GetText(), "---");
}
}  // namespace
