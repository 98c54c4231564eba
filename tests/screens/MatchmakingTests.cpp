#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/random/Random.h"
#include "race/racer/Controller.h"
#include "screens/texts/MultiLanguageControl.h"

namespace screens_tests {
namespace {

constexpr double frame = 1.0 / 60.0;

class MatchmakingTest : public ScreensFixture {
 protected:
  float BarWidth() const { return Search()->loadingBar->GetRectTransform()->SizeDelta().x; }
  std::string SlotName(size_t slot) const { return Search()->players.at(slot)->playerName->GetText(); }
  double Now() const { return engine::Time::CurrentTimeAsDouble(); }
};

// One search on the tick clock: the player's slot is named at once, each opponent after a wait of 0.3 to 0.5 s with
// the bar at its share, then a second later the level is built, once, and the race HUD shows.
TEST_F(MatchmakingTest, SlotsFillOneByOneOnTheirWaitsThenTheRaceIsBuiltASecondLater) {
  StartSearching();
  const int racers = manager->activePlayerCount;
  ASSERT_GE(racers, 3) << "a battle royale of the shipped scene";
  const float full = Search()->LoadingBarFullLength();
  ASSERT_GT(full, 0.0f);
  const double startedAt = Now();

  EXPECT_EQ(SlotName(0), manager->GetPlayerName());
  EXPECT_EQ(manager->players[0]->GetPlayerName(), manager->GetPlayerName());
  EXPECT_FLOAT_EQ(BarWidth(), full / static_cast<float>(racers));
  for (size_t slot = 0; slot < Search()->players.size(); ++slot) {
    const bool racing = static_cast<int>(slot) < racers;
    EXPECT_EQ(Search()->players[slot]->GetGameObject()->ActiveSelf(), racing) << slot;
    if (slot > 0) {
      EXPECT_EQ(SlotName(slot), "") << slot;
    }
  }

  // Frame by frame: when each opponent's name shows, and the bar then.
  std::vector<double> namedAt(static_cast<size_t>(racers), -1.0);
  std::vector<float> barWhenNamed(static_cast<size_t>(racers), 0.0f);
  double builtAt = -1.0;
  while (builtAt < 0.0 && Now() - startedAt < 5.0) {
    Step();
    for (size_t slot = 1; slot < namedAt.size(); ++slot) {
      if (namedAt[slot] < 0.0 && !SlotName(slot).empty()) {
        namedAt[slot] = Now();
        barWhenNamed[slot] = BarWidth();
      }
    }
    if (levelsBuilt > 0) builtAt = Now();
  }
  ASSERT_GE(builtAt, 0.0) << "the matchmaking ended";
  EXPECT_EQ(levelsBuilt, 1);
  EXPECT_EQ(ShownPanel(), static_cast<int>(UiPanelType::GamePlay));

  std::set<std::string> names;
  double previous = startedAt + frame;  // the sequence begins at the end of the search's frame
  for (size_t slot = 1; slot < namedAt.size(); ++slot) {
    ASSERT_GE(namedAt[slot], 0.0) << "slot " << slot << " was named";
    EXPECT_GE(namedAt[slot] - previous, 0.3 - 1e-6) << slot;
    EXPECT_LE(namedAt[slot] - previous, 0.5 + frame + 1e-6) << slot;
    EXPECT_NEAR(barWhenNamed[slot], full * static_cast<float>(slot + 1) / static_cast<float>(racers), 1e-3) << slot;
    previous = namedAt[slot];
    const std::vector<std::string>& list = Search()->Names();
    EXPECT_NE(std::find(list.begin(), list.end(), SlotName(slot)), list.end()) << SlotName(slot);
    EXPECT_EQ(manager->players[slot]->GetPlayerName(), SlotName(slot)) << "the racer carries its slot's name";
    names.insert(SlotName(slot));
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(racers - 1)) << "no name twice in one search";
  EXPECT_NEAR(builtAt - namedAt.back(), 1.0, frame + 1e-6);
}

TEST_F(MatchmakingTest, ALoneRacerFillsTheBarAtOnceAndEndsAfterAFrameAndASecond) {
  manager->activePlayerCount = 1;
  double endedAt = -1.0;
  const double startedAt = Now();
  Search()->StartForSearching([&] { endedAt = Now(); });
  EXPECT_FLOAT_EQ(BarWidth(), Search()->LoadingBarFullLength());
  ASSERT_TRUE(Engine().RunUntil([&] { return endedAt >= 0.0; }, 180));
  EXPECT_NEAR(endedAt - startedAt, frame + 1.0, frame + 1e-6);
  for (size_t slot = 1; slot < Search()->players.size(); ++slot) EXPECT_EQ(SlotName(slot), "") << slot;
}

// A search started while one runs (the menu is live behind a search after a completed season) replaces it: the race
// is built once, at the end of the second search.
TEST_F(MatchmakingTest, ASecondSearchReplacesTheRunningOne) {
  StartSearching();
  Engine().RunSeconds(0.8);
  const double secondAt = Now();
  StartSearching();
  ASSERT_TRUE(RunMatchmaking());
  EXPECT_GE(Now() - secondAt, frame + 0.3 * (manager->activePlayerCount - 1) + 1.0 - 1e-6);
  Engine().RunSeconds(3.0);
  EXPECT_EQ(levelsBuilt, 1) << "StartGame ran once for the two searches";
}

// Centring lays the slots out along z only: each keeps its own x and y, and the row's middle sits at z = 0.
TEST_F(MatchmakingTest, SlotsAreCentredAlongZAndKeepTheirXAndY) {
  std::vector<engine::Vector3> before;
  for (const auto& slot : Search()->players) {
    engine::Transform* transform = slot->GetTransform();
    transform->SetLocalPosition({1.5f * static_cast<float>(before.size()), 0.25f, 9.0f});
    before.push_back(transform->LocalPosition());
  }
  manager->activePlayerCount = 4;
  screens->ShowPanel(UiPanelType::Search);  // the stage stands
  Search()->StartForSearching(nullptr);
  const float spacing = Search()->spaceBetweenCharacters;
  for (size_t slot = 0; slot < 4; ++slot) {
    const engine::Vector3 at = Search()->players[slot]->GetTransform()->LocalPosition();
    EXPECT_FLOAT_EQ(at.x, before[slot].x) << slot;
    EXPECT_FLOAT_EQ(at.y, before[slot].y) << slot;
    EXPECT_FLOAT_EQ(at.z, spacing * (static_cast<float>(slot) - 1.5f)) << slot;
  }
}

TEST_F(MatchmakingTest, NamesRepeatOnlyWhenTenDrawsInARowHitUsedOnes) {
  const size_t count = Search()->Names().size();
  ASSERT_GE(count, 16u);
  manager->activePlayerCount = 1;
  Search()->StartForSearching(nullptr);
  Step();  // the sequence begins and forgets the names of earlier searches
  std::set<std::string> drawn;
  for (size_t i = 0; i < count; ++i) drawn.insert(Search()->GetRandomName());
  // Draws among ever fewer unused names: nearly all distinct until the list runs low, never more than it holds.
  EXPECT_GT(drawn.size(), count * 3 / 4);
  EXPECT_FALSE(Search()->GetRandomName().empty()) << "a used name when ten draws hit used ones";
}

// The matchmaking draws from its own sequence: a search leaves the game's random service where it was, so the
// race that follows is the same whatever the matchmaking showed.
TEST_F(MatchmakingTest, TheSearchLeavesTheGamesRandomSequenceUntouched) {
  engine::RandomService untouched = engine::Random::Current();
  manager->activePlayerCount = 4;
  bool ended = false;
  Search()->StartForSearching([&] { ended = true; });
  screens->ShowPanel(UiPanelType::Search);  // the tip is drawn too
  ASSERT_TRUE(Engine().RunUntil([&] { return ended; }, 240));
  EXPECT_EQ(engine::Random::Current().NextUInt32(), untouched.NextUInt32());
}

// In English the title is the mode's picture; in every other language it is the mode's name from the text table.
TEST_F(MatchmakingTest, TheTitleIsTheModesPictureInEnglishAndItsTranslatedNameOtherwise) {
  for (Languages language : {Languages::EN, Languages::DE}) {
    MultiLanguageControl::Instance()->SetCurrentLanguage(language);
    for (GameMode mode : {GameMode::battleRoyale, GameMode::fixedLap}) {
      manager->gameMode = mode;
      screens->ShowPanel(UiPanelType::Search);
      const bool english = language == Languages::EN;
      const bool fixedLap = mode == GameMode::fixedLap;
      const std::string what = std::string(LanguageName(language)) + (fixedLap ? " laps" : " battle royale");
      EXPECT_EQ(Search()->titleImage->GetGameObject()->ActiveSelf(), english) << what;
      EXPECT_EQ(Search()->titleText->GetGameObject()->ActiveSelf(), !english) << what;
      ASSERT_TRUE(Search()->titleImage->GetSprite()) << what;
      EXPECT_EQ(Search()->titleImage->GetSprite(), fixedLap ? Search()->classicModeTitle : Search()->battleRoyaleTitle)
          << what;
      EXPECT_EQ(Search()->titleText->GetText(), fixedLap ? "[classicMode]" : "[lastManStanding]") << what;
    }
  }
}

}  // namespace
}  // namespace screens_tests
