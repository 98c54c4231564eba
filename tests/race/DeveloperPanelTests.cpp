/*
 * Drives the developer tools against the race flow: a settings panel, a race timer, a button that
 * wipes the save and the type names that scenes can use. The tests call the panel's handlers
 * directly, then read the outcome from the game manager, the labels, a light, the racers' models
 * or the journal of bridge calls. Some switches write static tuning values instead of panel
 * fields, so their effect is not tied to one panel object. Work that the panel does on its first
 * frame shows only after a Step or a longer run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaceFlowFixture.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FakePlatform.h"
#include "engine/render/Light.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/devpanel/ClearSave.h"
#include "race/devpanel/DeveloperTools.h"
#include "race/devpanel/SettingsManager.h"
#include "race/devtools/TimerOrvel.h"
#include "race/progress/GameKeys.h"
#include "race/racer/CharacterBase.h"
#include "race/tuning/FirebaseController.h"

namespace race_tests {
namespace {

using engine::GameObject;

class DeveloperPanelTest : public RaceFlowFixture {
 protected:
  /// A panel with its three labels, not yet past its first frame.
  SettingsManager* MakePanel() {
    GameObject* object = GameObject::Create("Settings");
    object->SetActive(false);  // wakes up once its labels are in place
    auto* panel = object->AddComponent<SettingsManager>();
    auto label = [&](const char* name) {
      // The labels hang under the inactive panel object, so they wake together with it.
      return GameObject::Create(name, object->GetTransform())->AddComponent<engine::Text>();
    };
    panel->marketingMapText = label("Map");
    panel->aiLevelText = label("AI");
    panel->distanceText = label("Distance");
    object->SetActive(true);
    return panel;
  }
};

TEST_F(DeveloperPanelTest, TheMarketingMapsJoinTheLevelListAndThePanelStepsThroughThem) {
  UseLevels(6);
  manager->marketingLevels = {templates[3], templates[4], templates[5]};
  // Taken before the panel's first frame, since that frame makes the list longer.
  const std::size_t levels = manager->levels.size();
  SettingsManager* panel = MakePanel();
  Step();
  EXPECT_EQ(panel->marketingLevelCount, 3);
  EXPECT_EQ(manager->levels.size(), levels + 3) << "the marketing levels come last";
  EXPECT_TRUE(manager->marketingLevels.empty());
  EXPECT_EQ(panel->marketingMapText->GetText(), "Map 0");

  struct Press {
    bool next;
    int selected;
    const char* label;
  };
  // Three maps give indices 0 to 2, and after a press the label shows the index plus one: next
  // from 1 selects 2 and reads "Map 3", next again selects 0 and reads "Map 1".
  const Press presses[] = {
      {true, 1, "Map 2"}, {false, 0, "Map 1"}, {false, 0, "Map 1"},  // the first map does not wrap back
      {true, 1, "Map 2"}, {true, 2, "Map 3"},  {true, 0, "Map 1"},   // the last one wraps forward
  };
  for (const Press& press : presses) {
    if (press.next) {
      panel->GoToNextMarketingMap();
    } else {
      panel->GoToPrevMarketingMap();
    }
    EXPECT_EQ(panel->marketingMapID, press.selected);
    EXPECT_EQ(panel->marketingMapText->GetText(), press.label);
  }
}

TEST_F(DeveloperPanelTest, ThePanelSwitchesSteerTheRaceFlowCameraAndLight) {
  SettingsManager* panel = MakePanel();
  Step();
  EXPECT_EQ(panel->aiLevelText->GetText(), "AI Level: " + std::to_string(GameKeys::currentAILevelDefault));

  // The mode has to be chosen before the player switch, because switching one-player off takes its
  // count from the current mode: 5 in fixed-lap, the tuning's count in battle royale.
  panel->ChangeGameMode(false);
  EXPECT_EQ(manager->gameMode, GameMode::fixedLap);
  EXPECT_EQ(manager->defaultGameMode, GameMode::fixedLap);
  panel->OnePlayerToggle(true);
  EXPECT_EQ(manager->activePlayerCount, 1);
  panel->OnePlayerToggle(false);
  EXPECT_EQ(manager->activePlayerCount, 5) << "a fixed-lap race off the one-player switch";
  panel->ChangeGameMode(true);
  panel->OnePlayerToggle(false);
  EXPECT_EQ(manager->activePlayerCount, FirebaseController::BattleRoyalePlayerCount);

  auto* light = GameObject::Create("Sun")->AddComponent<engine::Light>();
  // Assigned after the panel's first frame, so the shadow switch has to look at the field when it
  // is called.
  panel->lightSource = light;
  panel->ChangeShadowStatus(true);
  EXPECT_EQ(light->Shadows(), engine::LightShadows::Soft);
  panel->ChangeShadowStatus(false);
  EXPECT_EQ(light->Shadows(), engine::LightShadows::None);

  // Set by hand first, so that the marketing switch has something to turn off.
  panel->useCustomBG = true;
  panel->ChangeCustomMarketingMapStatus(true);
  EXPECT_TRUE(panel->useMarketingMaps);
  EXPECT_FALSE(panel->useCustomBG) << "marketing maps drop the custom background";

  // The switch is the inverse of the tuning flag: asking for the old theme clears NewTheme.
  panel->ChangeOldTheme(true);
  EXPECT_FALSE(FirebaseController::NewTheme);
  panel->ChangeCameraDistance(12.5f);
  EXPECT_EQ(panel->distanceText->GetText(), "Camera distance: 12.5");
}

// With the panel in the scene, its two switches decide the racers' rank marks and the elimination notice whatever the
// tuning says; the bonus level never shows the marks.
TEST_F(DeveloperPanelTest, TheRaceReadsTheRankMarkSwitchesOfThePanel) {
  SettingsManager* panel = MakePanel();
  manager->LoadingFinished();
  manager->StartSearching();
  // Racer 3 has the highest index used below, so the cases wait until it is racing.
  ASSERT_TRUE(Engine().RunUntil([&] { return Racer(3)->isGamePlaying; }, 400));
  manager->gameMode = GameMode::battleRoyale;
  // Gives racer a rank and spells out which marks its model then shows. If both were on, the
  // result would be "crownskull", which matches no case.
  auto marks = [&](int racer, int rank) {
    Racer(racer)->UpdateRank(rank);
    const CharacterBase* model = Racer(racer)->activeCharacter.Get();
    return std::string(model->crown->ActiveSelf() ? "crown" : "") + (model->skull->ActiveSelf() ? "skull" : "");
  };
  struct Case {
    const char* what;
    bool tuning;  // both tuning flags
    bool indicator;
    bool eliminate;
    bool bonus;
    const char* leader;
    const char* last;
    std::size_t notices;
  };
  const Case cases[] = {
      {"switches off over the tuning's on", true, false, false, false, "", "", 0},
      {"switches on over the tuning's off", false, true, true, false, "crown", "skull", 1},
      {"the marks alone", false, true, false, false, "crown", "skull", 0},
      {"the notice alone", false, false, true, false, "", "", 1},
      {"a bonus level hides the marks", false, true, true, true, "", "", 1},
  };
  for (const Case& c : cases) {
    // In each case the tuning differs from at least one switch, so a race that still read the
    // tuning would fail the case.
    FirebaseController::IndicatorOn = c.tuning;
    FirebaseController::ShowEliminatePlayer = c.tuning;
    panel->ChangeIndicatorStatus(c.indicator);
    panel->ChangeEliminatePlayerStatus(c.eliminate);
    manager->isBonusMode = c.bonus;
    // The notices are counted per case, over both rank updates that follow.
    bridges.journal.clear();
    EXPECT_EQ(marks(1, 1), c.leader) << c.what;
    // A rank equal to the number of live racers is the last place, which earns the skull.
    EXPECT_EQ(marks(3, manager->GetLivePlayerCount()), c.last) << c.what;
    EXPECT_EQ(bridges.Calls("SetEliminatePlayer").size(), c.notices) << c.what;
  }
  manager->isBonusMode = false;
}

// The developer timer runs from GO until the player's fixed-lap finish; a computer racer's finish leaves it running.
// It keeps only its switch: its time stays as the start reset it.
TEST_F(DeveloperPanelTest, TheDeveloperTimerRunsFromGoUntilThePlayerFinishes) {
  auto* timer = GameObject::Create("Timer")->AddComponent<TimerOrvel>();
  Step();
  ASSERT_EQ(TimerOrvel::instance(), timer);
  // A value other than zero makes the reset at the start visible.
  timer->timer = 9.0f;
  UseLevels(1);
  manager->LoadingFinished();
  manager->gameMode = GameMode::fixedLap;
  manager->activePlayerCount = 2;
  manager->lapCount = 3;
  manager->StartGame();
  // GO falls between the third and the fourth second, so the two runs bracket it.
  RunSeconds(3.0);
  EXPECT_FALSE(timer->timerActive) << "not before GO";
  RunSeconds(1.0);
  EXPECT_TRUE(timer->timerActive);
  EXPECT_EQ(timer->timer, 0.0f);

  // The computer racer goes first: the player's finish stops the timer, and after it a finish that
  // leaves the timer running could not be seen.
  for (int racer : {1, 0}) {
    // The event itself carries only the racer, so the lap count must already be full when it is
    // raised for it to count as a finish.
    Racer(racer)->currentLapCount = manager->lapCount;
    Controller::LapFinishedEvent.Raise(Racer(racer));
    EXPECT_EQ(timer->timerActive, racer != 0) << "after racer " << racer << " finished";
  }
}

TEST_F(DeveloperPanelTest, ClearSaveStaysOnlyInADevelopmentBuildAndWipesTheStore) {
  // The build kind is set before the component is added, because the object's state is checked
  // right afterwards without a frame in between.
  Platform().SetIsDevelopmentBuild(false);
  GameObject* shipped = GameObject::Create("ClearSave");
  shipped->AddComponent<ClearSave>();
  EXPECT_FALSE(shipped->ActiveSelf());

  Platform().SetIsDevelopmentBuild(true);
  GameObject* developer = GameObject::Create("ClearSave");
  auto* button = developer->AddComponent<ClearSave>();
  EXPECT_TRUE(developer->ActiveSelf());
  // Gives the store a key to lose; without it the check below would pass on an empty store.
  engine::PlayerPrefs::SetInt(GameKeys::playerGoldCount, 900);
  button->ClearAndRestart();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(GameKeys::playerGoldCount));
  EXPECT_TRUE(Platform().IsQuitRequested());
}

TEST_F(DeveloperPanelTest, TheBuildOptionDecidesWhetherScenesCanNameThePanel) {
  for (const char* name : {"SettingsManager", "ClearSave", "TimerOrvel", "test", "testNavigation", "ItemManager"}) {
    // Compares with the build option instead of a fixed answer, so the test holds in builds with
    // and without the tools: either all these names are found or none is.
    EXPECT_EQ(engine::TypeRegistry::Current().Find(name) != nullptr, developerToolsBuilt) << name;
  }
}

}  // namespace
}  // namespace race_tests
