/*
 * Brings up the race scene with the game screens over it and takes it down again around each test.
 * The constructor first puts the process-wide services in place (type registry, preferences, asset
 * root, text table), then instantiates the two templates, runs the first frames and reports
 * loading as finished. TearDown undoes the global state after the canvas fixture has done its own
 * part. The remaining methods let tests wait for a level and find the visible panel.
 */
#include "ScreensFixture.h"

#include <filesystem>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/StateMachineBehaviourTypes.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/storage/PlayerPrefs.h"
#include "packages/spline/SplineTypes.h"
#include "race/RaceProcessState.h"
#include "race/RaceTypes.h"
#include "race/bridges/Bridge.h"
#include "screens/ScreensTypes.h"
#include "services/recommended/RecommendedGamesTypes.h"

namespace screens_tests {

// Unlisted keys come back in brackets, so a text that was looked up but not expected shows its key
// in a failure. The `*` and `#` marks are left for the caller to fill in.
std::string FakeTexts::GetText(const std::string& key) {
  if (key == "eliminateText") return "* will be knocked out";
  if (key == "finalLap") return "FINAL LAP";
  if (key == "classicModeTip1") return "Finish * laps first";
  if (key == "percentSentence") return "With # s you beat *% of racers";
  if (key == "newPersonelRecord") return "New Personal Record!";
  if (key == "newWorldRecord") return "New World Record!";
  return "[" + key + "]";
}

ScreensFixture::ScreensFixture() {
  // Registration comes before the templates are instantiated, since their components are looked up
  // by type in this registry.
  engine::EngineTypes::Register(registry);
  engine::CanvasTypes::Register(registry);
  engine::RegisterPhysicsTypes(registry);
  engine::RegisterNavTypes(registry);
  engine::RegisterAnimTypes(registry);
  engine::RegisterRenderTypes(registry);
  packages::spline::RegisterSplineTypes(registry);
  RegisterRaceTypes(registry);
  RegisterScreensTypes(registry);
  Plugins::RecommendedGamesBlock::Scripts::RecommendedGamesTypes::Register(registry);
  engine::TypeRegistry::SetCurrent(&registry);
  // Preferences go to a database under the test platform's data path and are set before the scene
  // exists, so start-up code reads this store.
  store =
      std::make_unique<engine::KeyValueStore>(std::filesystem::path(Platform().PersistentDataPath()) / "prefs.sqlite");
  engine::PlayerPrefs::SetCurrent(store.get());
  engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
  Bridge<IMultiLanguageControl>::Install(&texts);

  engine::Instantiate(*engine::Resources::LoadChecked<engine::Template>("Scenes/Race"));
  engine::GameObject* screensRoot =
      engine::Instantiate(*engine::Resources::LoadChecked<engine::Template>("Ui/GameScreens"));
  // The screens carry the game's text table; these tests read their own small one, so that a change of the shipped
  // wording does not move them (the shipped table has a content test of its own).
  Bridge<IMultiLanguageControl>::Install(&texts);
  if (auto* manager = GameUI::UiManagerNew::Instance()) {
    engine::GameObject* canvas = screensRoot->GetTransform()->Find("Screens")->GetGameObject();
    auto standIn = [&](const char* name) {
      engine::GameObject* panel = MakeNode(name, canvas);
      panel->AddComponent<engine::CanvasGroup>();
      return engine::ObjectRef<GameUI::UiPanelBase>(panel->AddComponent<GameUI::UiPanelBase>());
    };
    if (!manager->mainMenuPanel) manager->mainMenuPanel = standIn("MainMenu");
  }
  // Subscribed before the first frames run, so a level built during them would be counted too. The
  // scoped subscription ends with the fixture.
  levelCreated_ = GameManager::LevelCreatedEvent.SubscribeScoped([this](Level*) { ++levelsBuilt; });
  Step(2);  // the scene's start and the racers' set-up frame
  manager = GameManager::Instance();
  screens = GameUI::UiManagerNew::Instance();
  // A fatal assertion cannot be used in a constructor, so this records the failure and goes on;
  // hence the null check on the next line.
  EXPECT_TRUE(manager && screens && screens->searchUi && screens->gamePlayPanel);
  if (manager) manager->LoadingFinished();
}

void ScreensFixture::TearDown() {
  // The base goes first, while the registry, texts and store are still in place. The store is
  // destroyed last, after PlayerPrefs has let go of it.
  CanvasFixture::TearDown();
  Bridge<IMultiLanguageControl>::Uninstall(&texts);
  ResetRaceProcessState();
  engine::Resources::ResetForTests();
  engine::StateMachineBehaviourTypes::ResetForTests();
  engine::TypeRegistry::SetCurrent(nullptr);
  engine::PlayerPrefs::ResetForTests();
  store.reset();
}

GameUI::UiPanelBase* ScreensFixture::StandInPanel(UiPanelType type) const {
  return type == UiPanelType::MainMenu ? screens->mainMenuPanel.Get() : nullptr;
}

bool ScreensFixture::RunMatchmaking(double seconds) {
  // Compares with the count at entry, not with zero, so it also works for a second race in the
  // same test. The limit is in frames at 60 per second: the default 10 s allows 600.
  const int before = levelsBuilt;
  return Engine().RunUntil([&] { return levelsBuilt > before; }, static_cast<int>(seconds * 60.0));
}

int ScreensFixture::ShownPanel() const {
  // The index in the panel list doubles as the panel type's number. Any alpha above 0 counts as
  // shown, null panels and those without a group are skipped, and if several show, the last one
  // wins.
  int shown = -1;
  const auto& panels = screens->Panels();
  for (size_t i = 0; i < panels.size(); ++i) {
    const GameUI::UiPanelBase* panel = panels[i].Get();
    const auto* group = panel ? panel->GetGameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
    if (group && group->Alpha() > 0.0f) shown = static_cast<int>(i);
  }
  return shown;
}

}  // namespace screens_tests
