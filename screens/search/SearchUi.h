#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/random/RandomService.h"
#include "screens/panels/UiPanelBase.h"
#include "screens/search/SearchingPlayer.h"

class GameManager;

namespace GameUI {

/// The matchmaking panel: before every normal race it presents the race's racers as if they were found one by one.
/// Nothing is searched; the slots stand for the racers of the scene, the player's slot gets the nickname and every
/// other slot a name drawn from the opponent names, and the names stay on the racers. After the last slot and one more
/// second the panel reports to the screens' manager, which starts the race.
///
/// The panel draws its waits and names from a random sequence of its own, seeded from the game's random service
/// without advancing it: one seed gives one matchmaking, and what the matchmaking shows never changes a race.
class SearchUi : public UiPanelBase {
  ENGINE_TYPE(SearchUi)

  /// One gameplay tip.
  engine::ObjectRef<engine::Text> tipText;
  /// The progress bar; its width is the progress.
  engine::ObjectRef<engine::Image> loadingBar;
  /// The title picture, shown with English.
  engine::ObjectRef<engine::Image> titleImage;
  /// The title text and the copy drawn under it, shown with every other language.
  engine::ObjectRef<engine::Text> titleText;
  engine::ObjectRef<engine::Text> titleTextUnderlay;
  /// Distance between neighbouring slots along z.
  float spaceBetweenCharacters = 2.5f;
  std::shared_ptr<engine::Sprite> battleRoyaleTitle;
  std::shared_ptr<engine::Sprite> classicModeTitle;
  /// The slots; slot 0 is the player's.
  std::vector<engine::ObjectRef<SearchingPlayer>> players;
  /// The waiting sign: shown while a search runs.
  engine::ObjectRef<engine::GameObject> loadSign;
  /// The opponent names, one a line.
  std::shared_ptr<engine::TextAsset> opponentNames;

  void Describe(engine::FieldVisitor& visitor) override;
  void Awake() override;
  void Start() override;

  /// Title and tip of the coming race's mode, and the waiting sign.
  void Show(bool value) override;
  /// Runs one search and calls `callback` at its end. A search started while another runs replaces it: the first
  /// one's callback is never called.
  void StartForSearching(std::function<void()> callback);
  /// An opponent name not yet used in this search, unless 10 draws in a row hit used ones.
  std::string GetRandomName();

  /// The bar's width when the panel was created.
  float LoadingBarFullLength() const { return _loadingBarFullLength; }
  const std::vector<std::string>& Names() const { return names; }
  const std::vector<std::string>& TipsForBattleRoyalMode() const { return _tipsForBattleRoyalMode; }
  const std::vector<std::string>& TipsForFixedLapMode() const { return _tipsForFixedLapMode; }
  /// A search is running.
  bool Searching() const { return static_cast<bool>(search_); }

 private:
  /// The name the player's slot gets.
  static std::string PlayerNickname(const GameManager& manager);
  engine::Routine TimedSequence(std::uint64_t search);
  void SetBarWidth(float width);
  float BarWidth() const;
  void ArrangeSlots();

  float _loadingBarFullLength = 0.0f;
  std::vector<std::string> _tipsForBattleRoyalMode;
  std::vector<std::string> _tipsForFixedLapMode;
  std::function<void()> _searchFinished;
  std::vector<int> nameIndexes;
  std::vector<std::string> names;
  engine::RandomService random_;
  /// Numbers the searches, so that a bar animation of a replaced search stops writing.
  std::uint64_t searchCount_ = 0;
  engine::RoutineHandle search_;
};

}  // namespace GameUI
