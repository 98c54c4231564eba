#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/storage/KeyValueStore.h"
#include "race/bridges/IMultiLanguageControl.h"
#include "race/flow/GameManager.h"
#include "screens/hud/GamePlayUi.h"
#include "screens/panels/UiManagerNew.h"
#include "screens/search/SearchUi.h"
#include "support/CanvasFixture.h"

namespace screens_tests {

/// A text table that answers every key with "[key]", and the keys below with their English texts.
class FakeTexts : public IMultiLanguageControl {
 public:
  std::string GetText(const std::string& key) override;
};

/// The shipped race scene on the test level (five racer slots) with the shipped game screens over it, as the game
/// builds them, after the loading has finished: the main menu stands, no search has begun. The text table is a fake,
/// and a plain panel stands in for the main menu while the screens have none.
class ScreensFixture : public testing_support::CanvasFixture {
 protected:
  ScreensFixture();
  void TearDown() override;

  /// The race flow's search for the next race, as the Play button starts it.
  void StartSearching() { manager->StartSearching(); }
  /// Steps frames until the matchmaking has built the level (at most `seconds`); false when it never did.
  bool RunMatchmaking(double seconds = 10.0);
  /// The panel whose canvas group shows, by its place; −1 when none shows.
  int ShownPanel() const;

  /// The stand-in panel of `type`: the main menu's while the screens have none; null for every other type.
  GameUI::UiPanelBase* StandInPanel(UiPanelType type) const;

  GameUI::SearchUi* Search() const { return screens->searchUi.Get(); }
  GameUI::GamePlayUi* Hud() const { return screens->gamePlayPanel.Get(); }

  engine::TypeRegistry registry;
  std::unique_ptr<engine::KeyValueStore> store;
  FakeTexts texts;
  GameManager* manager = nullptr;
  GameUI::UiManagerNew* screens = nullptr;
  /// Levels built so far, one per `StartGame`.
  int levelsBuilt = 0;

 private:
  engine::ScopedSubscription levelCreated_;
};

}  // namespace screens_tests
