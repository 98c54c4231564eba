/*
 * Checks two SDK buttons against the fakes: the one that advances a quest for a watched advert and
 * the one that opens the progress window. The advert tests start the SDK, make a quest row from a
 * template, press the button and settle the held advert promise. The results are then read from
 * the journals of FakeAds and FakeProgress. The window test adds its button to a bare object and
 * reads FakeWindows instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ZentavoFixture.h"
#include "core/promises/PromiseState.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/PointerEventData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "rewards/buttons/CompleteQuestForAdButton.h"
#include "rewards/buttons/OpenProgressTrackerButton.h"
#include "rewards/progress/ui/ProgressTrackerWindow.h"
#include "rewards/progress/ui/QuestView.h"

namespace rewards_tests {
namespace {

using Corvane::ProgressTracker::UI::QuestView;
using Corvane::SharedData::ProgressItemStatus;
using ZentavoSDK::CompleteQuestForAdButton;

// Writes the templates and holds the helpers for the advert button. The helpers take the QuestView
// and reach the button through its "Watch" child, so that name ties them to the row template.
class SdkButtonsTest : public ZentavoFixture {
 protected:
  void SetUp() override {
    // A quest row with the advert button inside it, and the same button alone.
    WriteAsset("Parts/QuestRow.json", R"({"$type": "Template", "name": "Row", "components": [{"type": "QuestView"}],
      "children": [{"name": "Watch", "components": [{"type": "Button"},
        {"type": "CompleteQuestForAdButton", "fields": {"watchAdButton": "Watch"}}]}]})");
    WriteAsset("Parts/Alone.json", R"({"$type": "Template", "name": "Alone", "components": [{"type": "Button"},
      {"type": "CompleteQuestForAdButton", "fields": {"watchAdButton": ""}}]})");
  }

  /// A row showing quest "daily" at `progress`, its advert button started.
  QuestView* MakeRow(std::int32_t progress = 2) {
    // The SDK must be started before this, as each test does with StartReady.
    engine::GameObject* row = engine::Instantiate(*engine::Resources::LoadChecked<engine::Template>("Parts/QuestRow"));
    auto* view = row->GetComponent<QuestView>();
    Corvane::SharedData::QuestConfig config;
    config.id = "daily";
    config.targetAmount = 5;
    Corvane::SharedData::QuestData data;
    data.id = "daily";
    data.progress = progress;
    // The view gets its data before the Step, so the button starts inside a row that already has a
    // quest.
    view->SetUp({config, data, [] { return Corvane::Core::Promise<>::Resolved(); }});
    Step();
    return view;
  }
  static engine::GameObject* Watch(QuestView* row) {
    return row->GetGameObject()->GetTransform()->Find("Watch")->GetGameObject();
  }
  static CompleteQuestForAdButton* ButtonOf(QuestView* row) {
    return Watch(row)->GetComponent<CompleteQuestForAdButton>();
  }
  static void Click(QuestView* row) { Watch(row)->GetComponent<engine::Button>()->Press(); }
  /// Ends advert `index` (and the interstitial the pacing brings after it).
  static void EndAdvert(std::size_t index, bool earned) {
    // The rewarded promise is settled first, because its outcome is what may ask for an
    // interstitial; the loop after it then finds that one. Interstitials settled by an earlier
    // call are passed over. at() throws when no such advert was asked for.
    FakeAds::Get()->rewarded.at(index)->Resolve(earned);
    for (const auto& interstitial : FakeAds::Get()->interstitials)
      if (interstitial->CurrentState() == Corvane::Core::PromiseState::Pending) interstitial->Resolve();
  }
};

TEST_F(SdkButtonsTest, TwoFastClicksStartOneAdvertAndAnEarnedRewardAdvancesTheQuestOnTheRow) {
  StartReady();
  QuestView* row = MakeRow();
  Click(row);
  // The fake holds the first advert's promise open, so this click arrives while the advert is
  // still running.
  Click(row);
  ASSERT_EQ(FakeAds::Get()->shows, std::vector<std::string>{"rewarded quests_window"});
  EXPECT_TRUE(ButtonOf(row)->IsWatchingAd());

  int setUps = 0;
  // Subscribed after MakeRow, so the row's first set-up is not counted. The handle is declared
  // after setUps and so is destroyed before the counter its handler refers to.
  auto counted = row->OnQuestSetup().SubscribeScoped([&setUps](const Corvane::SharedData::QuestData&) { ++setUps; });
  EndAdvert(0, true);
  EXPECT_FALSE(ButtonOf(row)->IsWatchingAd());
  EXPECT_EQ(FakeProgress::Get()->calls, std::vector<std::string>{"IncrementQuest daily 1"});
  EXPECT_EQ(setUps, 1) << "the row is set up again with the tracker's record";
  EXPECT_EQ(std::get<0>(row->Value()).id, "daily") << "and keeps its settings";

  // The count is taken now instead of being written as a number, because an interstitial after the
  // advert adds its own entry to the same list.
  const std::size_t shows = FakeAds::Get()->shows.size();
  Click(row);
  EXPECT_EQ(FakeAds::Get()->shows.size(), shows + 1) << "usable again";
}

TEST_F(SdkButtonsTest, ARefusedAdvertLeavesTheQuestAndTheButtonUsable) {
  StartReady();
  QuestView* row = MakeRow();
  Click(row);
  EndAdvert(0, false);
  // A refusal must not reach the tracker at all, so the journal stays empty.
  EXPECT_TRUE(FakeProgress::Get()->calls.empty());
  EXPECT_FALSE(ButtonOf(row)->IsWatchingAd());
  const std::size_t shows = FakeAds::Get()->shows.size();
  Click(row);
  EXPECT_EQ(FakeAds::Get()->shows.size(), shows + 1);
}

TEST_F(SdkButtonsTest, TheButtonShowsOnlyWhileTheQuestIsActive) {
  StartReady();
  QuestView* row = MakeRow();
  EXPECT_TRUE(Watch(row)->ActiveSelf());
  for (ProgressItemStatus status : {ProgressItemStatus::Completed, ProgressItemStatus::Rewarded,
                                    ProgressItemStatus::OnCooldown, ProgressItemStatus::Obsolete}) {
    SCOPED_TRACE(static_cast<int>(status));
    FakeProgress::Get()->questStatus = status;
    // questStatus is a plain field that notifies nobody, so the row is set up again with its own
    // value to make the button read the new status.
    row->SetUp(row->Value());
    EXPECT_FALSE(Watch(row)->ActiveSelf());
  }
  // Going back to Active shows that hiding is not final: the next set-up brings the button back.
  FakeProgress::Get()->questStatus = ProgressItemStatus::Active;
  row->SetUp(row->Value());
  EXPECT_TRUE(Watch(row)->ActiveSelf());
}

TEST_F(SdkButtonsTest, OutsideAQuestRowTheButtonLogsAndStaysInert) {
  StartReady();
  engine::GameObject* alone = engine::Instantiate(*engine::Resources::LoadChecked<engine::Template>("Parts/Alone"));
  Step();
  EXPECT_TRUE(Logs().Contains("Place this button inside quest view!"));
  // The press comes after the logged message and must still ask for no advert.
  alone->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(FakeAds::Get()->shows.empty());
}

TEST_F(SdkButtonsTest, TheProgressButtonHidesItselfWhenTheGateIsClosedAndOpensTheWindowWhenOpen) {
  StartReady();
  engine::PointerEventData click;
  engine::GameObject* closed = engine::GameObject::Create("Closed");
  // The gate is closed by the fakes' defaults: live and achievementCompleted are false and credits
  // are 0. No Step follows, so the button has to hide while it is being added.
  auto* closedButton = closed->AddComponent<ZentavoSDK::UI::OpenProgressTrackerButton>();
  EXPECT_FALSE(closed->ActiveSelf()) << "no client app, no credit, no completed achievement";
  closedButton->OnPointerClick(click);
  EXPECT_TRUE(FakeWindows::Get()->shown.empty()) << "a click on a hidden button does nothing";

  // The other two conditions stay false, so one credit alone opens the gate.
  FakeWallet::Get()->credits.SetValue(1);
  engine::GameObject* open = engine::GameObject::Create("Open");
  open->AddComponent<ZentavoSDK::UI::OpenProgressTrackerButton>()->OnPointerClick(click);
  EXPECT_TRUE(open->ActiveSelf());
  ASSERT_EQ(FakeWindows::Get()->shown.size(), 1U);
  EXPECT_EQ(FakeWindows::Get()->shown[0], std::type_index(typeid(Corvane::ProgressTracker::UI::ProgressTrackerWindow)));
  // The tracker arrives through the argument setter that the fake's ShowWindow runs on its window.
  EXPECT_EQ(FakeWindows::Get()->window.tracker, FakeProgress::Get());
}

}  // namespace
}  // namespace rewards_tests
