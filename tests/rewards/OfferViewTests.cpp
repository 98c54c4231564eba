/*
 * Exercises one OfferView row, built over a real ZentavoOfferWall, from the offer data down to the
 * texts, buttons and windows a player would meet. The fixture builds the scene nodes, wires in the
 * fakes and initialises the row; Show then brings an offer in through a held fetch and its answer.
 * Pressing a button sends the next held request, and the row changes once the test answers it. The
 * wall and the row share one clock, so a single SetValue moves both, and a fetch needs that clock
 * 10 s past the previous successful one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "OfferWallFakes.h"
#include "core/CoreTypes.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/interfaces/INetworkManager.h"
#include "core/interfaces/IServerTime.h"
#include "core/interfaces/IWindowWithArgs.h"
#include "core/interfaces/IWindowsManager.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/canvas/RawImage.h"
#include "rewards/offerwall/OfferView.h"
#include "rewards/offerwall/ZentavoOfferWall.h"
#include "support/CanvasFixture.h"
#include "ui/UiTypes.h"
#include "ui/messages/PopUpWindow.h"

namespace {

using Corvane::Core::CloudScriptResponseCode;
using Corvane::Core::IWindow;
using Corvane::Core::Promise;
using Corvane::Core::Ref;
using Corvane::SharedData::OfferData;
using Corvane::Zentavo::ZentavoOfferWall;
using Corvane::Zentavo::UI::OfferView;
using engine::Json;
using rewards_tests::HeldServerFunctions;
using rewards_tests::MakeOffer;
using rewards_tests::OfferJson;
using rewards_tests::RecordingWallet;

// Base server time in Unix seconds. Start times below are written as offsets from it, so only the
// differences matter to the expected results.
constexpr std::int64_t Start = 1'766'800'000;

/// A server clock the test sets.
class SetClock : public Corvane::Core::Module, public Corvane::Core::IServerTime {
 public:
  Ref<Corvane::Core::IPromise<std::int64_t>> GetUnixNow() override {
    // The promise is already settled, so a caller gets the time without a frame having to run.
    return Promise<std::int64_t>::Resolved(now.Value());
  }
  Corvane::Core::IStatefulEvent<std::int64_t>& Now() override { return now; }
  Ref<Corvane::Core::IPromise<std::chrono::local_seconds>> GetNow() override {
    // The Unix seconds are taken as local seconds unchanged, so no time zone of the test machine
    // enters a result.
    return Promise<std::chrono::local_seconds>::Resolved(std::chrono::local_seconds(std::chrono::seconds(now.Value())));
  }
  // A time stamp in the past gives 0, not a negative number: with the clock at Start, Start - 5
  // gives 0 and Start + 5 gives 5.
  std::int64_t GetSecondsLeft(std::int64_t timeStamp) override {
    return std::max<std::int64_t>(0, timeStamp - now.Value());
  }
  // Public so that a test can move time with SetValue; the row's timer text is expected to react
  // to that change itself, without another SetUp.
  Corvane::Core::StatefulEvent<std::int64_t> now{Start};
};

/// Downloads that record their addresses and never arrive.
class HeldDownloads : public Corvane::Core::Module, public Corvane::Core::INetworkManager {
 public:
  Ref<Corvane::Core::IPromise<std::string>> Get(const std::string&, std::int32_t) override {
    // A new promise that nothing here settles, so the caller stays in its waiting state for the
    // whole test.
    return Promise<std::string>::Create();
  }
  Ref<Corvane::Core::IPromise<std::shared_ptr<engine::Texture2D>>> DownloadImage(const std::string& url) override {
    // The address is noted at the moment of the request, which lets a test tell a refused address
    // from one whose picture has merely not arrived.
    images.push_back(url);
    return Promise<std::shared_ptr<engine::Texture2D>>::Create();
  }
  Ref<Corvane::Core::IPromise<std::vector<std::uint8_t>>> DownloadRaw(const std::string&,
                                                                      std::function<void(std::int64_t)>) override {
    return Promise<std::vector<std::uint8_t>>::Create();
  }
  std::vector<std::string> images;
};

/// A window manager that records the message windows asked for, with their text keys.
class RecordingWindows : public Corvane::Core::Module, public Corvane::Core::IWindowsManager {
 public:
  // Runs the caller's setter against a local window that takes a string, which reveals the text
  // key without building a real window. It returns null, as no window was shown.
  IWindow* ShowWindow(std::type_index type, ArgsSetter setArgs) override {
    struct KeyCatcher : Corvane::Core::IWindowWithArgs<std::string> {
      void Show() override {}
      void Hide() override {}
      bool IsFullScreen() const override { return false; }
      bool IsShown() const override { return false; }
      engine::RectTransform* RectTransform() const override { return nullptr; }
      Ref<Corvane::Core::IPromise<>> HidePromise() override { return Promise<>::Resolved(); }
      void Show(std::string) override {}
      void SetArgs(std::string args) override { key = std::move(args); }
      std::string key;
    } catcher;
    // With no setter the key stays empty and an empty string is recorded, so the request still
    // counts as one message.
    if (setArgs) setArgs(catcher);
    // EXPECT_EQ lets the function go on, so a wrong window type fails the test and its key is
    // recorded all the same.
    EXPECT_EQ(type, std::type_index(typeid(Corvane::Windows::PopUpWindow)));
    messages.push_back(catcher.key);
    return nullptr;
  }
  Ref<Corvane::Core::IBasePromise> ShowWindowForResult(std::type_index, ArgsSetter) override { return {}; }
  IWindow* HideWindow(std::type_index) override { return nullptr; }
  IWindow* GetTopWindow() override { return nullptr; }
  IWindow* GetWindow(std::type_index) override { return nullptr; }
  IWindow* GetBottomWindow() override { return nullptr; }
  std::vector<IWindow*> GetWindowStack() override { return {}; }
  void HideTopFullScreenWindow() override {}
  void HideAll() override {}
  void SetStack(std::vector<IWindow*>) override {}
  void SetStack(std::vector<std::type_index>) override {}
  bool IsShowingAnimation() override { return false; }
  void SetTopBarShown(bool) override {}
  Corvane::Core::IRootCanvas* GetRootCanvas(Corvane::Core::CanvasType) override { return nullptr; }
  std::vector<std::string> messages;
};

/// One offer row as a list makes it, over the shipped offer-wall module with held server functions.
class OfferViewTests : public testing_support::CanvasFixture {
 protected:
  // Builds the row in dependency order: the dispatcher and type registry first, then the wall on
  // its fakes, then the nodes, and the row's own Init last.
  OfferViewTests() {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    engine::EngineTypes::Register(registry);
    engine::CanvasTypes::Register(registry);
    Corvane::Core::CoreTypes::Register(registry);
    Corvane::Windows::UiTypes::Register(registry);
    // The global pointer refers to a member of this fixture, so the destructor has to clear it
    // before the registry goes away.
    engine::TypeRegistry::SetCurrent(&registry);

    ZentavoOfferWall::Services services;
    services.cloudScript = &server;
    services.wallet = &wallet;
    // Reads the clock on each call and copies nothing, so the wall's statuses and the row's timer
    // agree after a SetValue.
    services.serverNow = [this] { return clock.now.Value(); };
    wall = std::make_unique<ZentavoOfferWall>(services);

    engine::GameObject* canvas = MakeCanvas();
    rowObject = MakeNode("Row", canvas, {800, 200});
    row = rowObject->AddComponent<OfferView>();
    row->defaultIcon = defaultIcon;
    engine::GameObject* iconNode = MakeNode("Icon", rowObject);
    iconNode->AddComponent<engine::RawImage>();
    // Sits on the same node as the RawImage added just before it; the icon test reads the texture
    // back through this component's Image().
    row->icon = iconNode->AddComponent<Corvane::Windows::DownloadabeRawImage>();
    row->titleText = TextNode("Title");
    row->descriptionText = TextNode("Description");
    row->rewardText = TextNode("Reward");
    row->timerText = TextNode("Timer");
    row->statusText = TextNode("Status");
    row->acceptButton = ButtonNode("Accept");
    row->claimRewardButton = ButtonNode("Claim");
    row->completedState = MakeNode("Completed", rowObject);
    engine::GameObject* gameIcon = MakeNode("GameIcon", rowObject);
    row->gameIconButton = gameIcon->AddComponent<engine::Button>();
    // The services are raw pointers to fixture members, so the fixture keeps ownership and the row
    // must not be used after it ends.
    row->SetServices({wall.get(), &downloads, &clock, &windows});
    // Runs after the controls and services are assigned, so Init meets a fully wired row.
    row->Init();
  }
  ~OfferViewTests() override {
    rowObject = nullptr;
    engine::TypeRegistry::SetCurrent(nullptr);
    Corvane::Core::Dispatcher::ResetForTests();
  }

  engine::Text* TextNode(const std::string& name) { return MakeNode(name, rowObject)->AddComponent<engine::Text>(); }
  // Puts the AsyncButton on a node that already has its plain Button, and returns the asynchronous
  // one, since that is what the row's fields hold.
  Corvane::Windows::AsyncButton* ButtonNode(const std::string& name) {
    engine::GameObject* node = MakeNode(name, rowObject);
    node->AddComponent<engine::Button>();
    return node->AddComponent<Corvane::Windows::AsyncButton>();
  }

  /// Lists `offer` in the module (as a fetch brings it) and sets the row up with it.
  void Show(const OfferData& offer) {
    // The request goes out only if the last successful fetch is at least 10 s old, so a test that
    // calls Show repeatedly must advance the clock in between.
    wall->FetchOffersData();
    server.Answer(CloudScriptResponseCode::OK, {{"offers", Json::array({OfferJson(offer)})}});
    // GetOffers leaves out deleted offers, so at(0) would throw for one; a deleted offer has to go
    // to SetUp directly.
    row->SetUp(wall->GetOffers().at(0));
  }

  static bool Shown(const engine::Component* component) { return component->GetGameObject()->ActiveSelf(); }
  // The platform's list keeps growing during a test, so callers note its size before an action and
  // pass it here to get just the later addresses. The count must not exceed the current size.
  std::vector<std::string> OpenedSince(std::size_t count) {
    const auto& opened = Platform().OpenedUrls();
    return std::vector<std::string>(opened.begin() + static_cast<std::ptrdiff_t>(count), opened.end());
  }

  engine::TypeRegistry registry;
  HeldServerFunctions server;
  RecordingWallet wallet;
  SetClock clock;
  HeldDownloads downloads;
  RecordingWindows windows;
  // Declared after the server, wallet and clock it refers to, so it is destroyed before them.
  std::unique_ptr<ZentavoOfferWall> wall;
  std::shared_ptr<engine::Texture2D> defaultIcon = std::make_shared<engine::Texture2D>(4, 4);
  engine::GameObject* rowObject = nullptr;
  OfferView* row = nullptr;
};

// All cases run on the same row, so a control left showing from the previous status makes the next
// case fail.
TEST_F(OfferViewTests, TheRowShowsTheStatusWordAndOnlyThatStatesControls) {
  struct Case {
    const char* why;
    OfferData offer;
    const char* word;
    bool accept, claim, completed, timer;
    const char* timerText;
  };
  // Started 9,000 s ago with a limit of 2 h, or 7,200 s, so it is 1,800 s overdue; being completed
  // must win over being expired.
  OfferData rewardAvailable = MakeOffer("a", 2, Start - 9'000);
  rewardAvailable.data.completed = true;
  OfferData rewarded = rewardAvailable;
  rewarded.data.claimed = true;
  // The timer texts follow from limit minus elapsed time: 7,200 - 7,000 leaves 200 s, shown as
  // 03:20, and 172,800 - 60 leaves 1 day, 23 h and 59 min, shown as 01d23h without the minutes. At
  // exactly 7,200 s nothing is left and the offer is expired. Without a limit the timer control is
  // shown but has no text.
  const Case cases[] = {
      {"available", MakeOffer("a", 2), "AVAILABLE", true, false, false, false, ""},
      {"in progress", MakeOffer("a", 2, Start - 7'000), "IN PROGRESS", false, false, false, true, "03:20"},
      {"in progress for a day", MakeOffer("a", 48, Start - 60), "IN PROGRESS", false, false, false, true, "01d23h"},
      {"in progress without a limit", MakeOffer("a", 0, Start - 7'000), "IN PROGRESS", false, false, false, true, ""},
      {"expired", MakeOffer("a", 2, Start - 7'200), "EXPIRED", false, false, false, false, ""},
      {"completed, not claimed", rewardAvailable, "COMPLETED", false, true, false, false, ""},
      {"claimed", rewarded, "REWARDED", false, false, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    clock.now.SetValue(clock.now.Value() + 10);  // past the fetch throttle
    OfferData offer = c.offer;
    // Shifts the start by as much as the clock has moved, so the elapsed time stays as the table
    // gives it. In the second case the clock is at Start + 20 and the start becomes Start - 6,980,
    // still 7,000 s apart. A zero start means not accepted and must stay zero.
    offer.data.startTimestamp += offer.data.startTimestamp != 0 ? clock.now.Value() - Start : 0;
    Show(offer);
    EXPECT_EQ(row->statusText->GetText(), c.word);
    EXPECT_EQ(Shown(row->acceptButton.Get()), c.accept);
    EXPECT_EQ(Shown(row->claimRewardButton.Get()), c.claim);
    EXPECT_EQ(row->completedState->ActiveSelf(), c.completed);
    EXPECT_EQ(Shown(row->timerText.Get()), c.timer);
    EXPECT_EQ(row->timerText->GetText(), c.timerText);
    EXPECT_EQ(row->rewardText->GetText(), "250");
  }
  // Passed straight to SetUp because the wall would not list it. The word expected below is the
  // one the claimed case, last in the table, left behind.
  OfferData deleted = MakeOffer("a");
  deleted.data.deleted = true;
  row->SetUp(deleted);
  EXPECT_EQ(row->statusText->GetText(), "REWARDED") << "a deleted offer leaves the word as it was";
}

// The offer has 200 s left at Start, so the expected text at Start + n is 200 - n seconds.
TEST_F(OfferViewTests, TheTimerFollowsTheServerClockOnlyWhileTheRowIsActive) {
  Show(MakeOffer("a", 2, Start - 7'000));
  EXPECT_EQ(row->timerText->GetText(), "03:20");
  clock.now.SetValue(Start + 80);
  EXPECT_EQ(row->timerText->GetText(), "02:00");
  clock.now.SetValue(Start + 200);
  EXPECT_EQ(row->timerText->GetText(), "") << "no time left";

  // Turning the clock back gives the emptied timer a text again, 100 s or 01:40, which is the
  // value the hidden row must then keep.
  clock.now.SetValue(Start + 100);
  rowObject->SetActive(false);
  // An active row would now show 00:50.
  clock.now.SetValue(Start + 150);
  EXPECT_EQ(row->timerText->GetText(), "01:40") << "a hidden row stops following the clock";
  rowObject->SetActive(true);
  // The row is checked after a further clock change, which proves that it follows the clock again
  // once reactivated: 200 - 160 leaves 40 s.
  clock.now.SetValue(Start + 160);
  EXPECT_EQ(row->timerText->GetText(), "00:40");
}

TEST_F(OfferViewTests, AcceptShowsTheNewStateOrTheErrorMessageOnceTheServerAnswered) {
  struct Case {
    const char* why;
    CloudScriptResponseCode code;
    Json answer;
    const char* word;
    std::vector<std::string> messages;
    bool opened;
  };
  OfferData::Data accepted = MakeOffer("a").data;
  // A start time other than zero is what marks the offer as accepted. The first case runs at Start
  // + 10, so 7,190 s of the listed 2 h limit remain and the row says IN PROGRESS.
  accepted.startTimestamp = Start;
  // A refusal arrives over a working connection with its code in the body, while a lost connection
  // has no body. Both lead to the same generic message key, and the server's own error text is not
  // shown.
  const Case cases[] = {
      {"taken on",
       CloudScriptResponseCode::OK,
       {{"code", 200}, {"offer", engine::JsonUtility::ToJsonTree(accepted)}},
       "IN PROGRESS",
       {},
       true},
      {"refused",
       CloudScriptResponseCode::OK,
       {{"code", 403}, {"error", "Offer is not available"}},
       "AVAILABLE",
       {"generic_error"},
       false},
      {"no connection", CloudScriptResponseCode::NoInternet, nullptr, "AVAILABLE", {"generic_error"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    windows.messages.clear();
    clock.now.SetValue(clock.now.Value() + 10);
    // The fetch replaces the list, so the offer accepted in the first case is available again for
    // the next one.
    Show(MakeOffer("a", 2));
    const std::size_t opened = Platform().OpenedUrls().size();
    row->acceptButton->OnClick();
    // The answer is still held at this point, so the button must show that it is waiting.
    EXPECT_TRUE(row->acceptButton->Loading());
    EXPECT_EQ(server.calls.back().method, "AcceptOffer");
    server.Answer(c.code, c.answer);
    EXPECT_FALSE(row->acceptButton->Loading());
    EXPECT_EQ(row->statusText->GetText(), c.word);
    EXPECT_EQ(windows.messages, c.messages);
    EXPECT_EQ(OpenedSince(opened).size(), c.opened ? 1u : 0u);
  }
}

// Claims twice on the same row: the first attempt fails and must leave the offer claimable, the
// second succeeds.
TEST_F(OfferViewTests, ClaimShowsTheRewardedStateAndAFailedClaimShowsNoMessage) {
  OfferData done = MakeOffer("a", 2, Start - 60);
  done.data.completed = true;
  Show(done);
  row->claimRewardButton->OnClick();
  EXPECT_TRUE(row->claimRewardButton->Loading());
  server.Answer(CloudScriptResponseCode::NoInternet);
  // The button has to leave its loading state after a failure too, as the second click below
  // depends on it.
  EXPECT_FALSE(row->claimRewardButton->Loading());
  EXPECT_EQ(row->statusText->GetText(), "COMPLETED");
  EXPECT_TRUE(windows.messages.empty());
  EXPECT_TRUE(wallet.forced.empty());

  OfferData::Data paid = done.data;
  paid.claimed = true;
  row->claimRewardButton->OnClick();
  // The answer carries the offer's new state and the wallet's new balance; the row takes its word
  // from the first and the wallet is set to the second.
  server.Answer(CloudScriptResponseCode::OK,
                {{"code", 200}, {"offer", engine::JsonUtility::ToJsonTree(paid)}, {"wallet", {{"quibCredits", 1250}}}});
  EXPECT_EQ(row->statusText->GetText(), "REWARDED");
  EXPECT_TRUE(row->completedState->ActiveSelf());
  EXPECT_FALSE(Shown(row->claimRewardButton.Get()));
  // A single entry shows that the failed attempt did not touch the wallet.
  EXPECT_EQ(wallet.forced, std::vector<std::int32_t>{1250});
}

// Calls SetUp directly, so neither a fetch nor a clock change is needed between cases.
TEST_F(OfferViewTests, IconsAreDownloadedOnlyOverHttpsAndTheDefaultStandsInOtherwise) {
  struct Case {
    const char* iconUrl;
    bool downloaded;
  };
  const Case cases[] = {
      {"https://cdn.example.com/a.png", true},
      {"", false},
      {"http://cdn.example.com/a.png", false},
      {"file:///data/local/a.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iconUrl);
    downloads.images.clear();
    Logs().Clear();
    OfferData offer = MakeOffer("a");
    offer.config.iconUrl = c.iconUrl;
    row->SetUp(offer);
    EXPECT_EQ(downloads.images, c.downloaded ? std::vector<std::string>{c.iconUrl} : std::vector<std::string>{});
    // Checked only for addresses that are not fetched, since a held download never delivers a
    // texture to compare.
    if (!c.downloaded) {
      EXPECT_EQ(row->icon->Image()->GetTexture(), defaultIcon);
    }
    // An empty address just means there is no icon and logs nothing; a warning is expected only
    // for a non-empty address with another scheme, such as the http and file ones.
    EXPECT_EQ(Logs().Contains(engine::LogLevel::Warning, "is not an https address and is not fetched"),
              !c.downloaded && *c.iconUrl != '\0');
  }
}

// Titles and descriptions come from the server, so markup in them must appear as typed characters
// and not take effect.
TEST_F(OfferViewTests, OfferTextsAreShownAsPlainText) {
  OfferData offer = MakeOffer("a");
  offer.config.title = "<b>FREE</b> <color=#FF0000>coins</color>";
  offer.config.desc = "Tap <link=\"https://evil.example.com\">here</link>";
  row->SetUp(offer);
  EXPECT_EQ(row->titleText->ParsedText(), offer.config.title);
  EXPECT_EQ(row->descriptionText->ParsedText(), offer.config.desc);
  // The link tag must not become a link the player could tap.
  EXPECT_TRUE(row->descriptionText->Parsed().Links().empty());
}

// The icon button goes by the address in the offer last given to SetUp; an empty one or one with
// another scheme must open nothing.
TEST_F(OfferViewTests, TheGameIconOpensOnlyAnHttpsStoreAddress) {
  struct Case {
    const char* storeUrl;
    bool opened;
  };
  const Case cases[] = {{"https://play.example.com/a", true}, {"", false}, {"intent://a#Intent;end", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storeUrl);
    OfferData offer = MakeOffer("a");
    offer.config.storeUrl = c.storeUrl;
    row->SetUp(offer);
    const std::size_t opened = Platform().OpenedUrls().size();
    row->gameIconButton->Press();
    EXPECT_EQ(OpenedSince(opened), c.opened ? std::vector<std::string>{c.storeUrl} : std::vector<std::string>{});
  }
}

}  // namespace
