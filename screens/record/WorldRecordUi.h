#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"
#include "race/bridges/IUiManagerNew.h"
#include "race/records/RecordMapItem.h"
#include "screens/panels/UiPanelBase.h"

namespace GameUI {

/// The world-record panel: one card per map the player has reached with the map's world record, the player's best
/// time and percentile, from which the player starts a time trial alone on the map (a world-record run); and the
/// result of such a run. Three views share the panel: the card list, one map before a run, the result after one.
///
/// The cards are made once the game has loaded, for the completed maps and the map being played, and a confirmed
/// season adds the card of the newly current map; cards are never removed. The panel also holds the map pictures,
/// by map index, that the main menu's new-map pop-up shows.
class WorldRecordUi : public UiPanelBase, public IWorldRecordUi {
  ENGINE_TYPE(WorldRecordUi)

  /// One map card; its root carries a `RecordMapItem`.
  std::shared_ptr<engine::Template> recordItemPrefab;
  /// The picture of each map, by map index.
  std::vector<std::shared_ptr<engine::Sprite>> mapSprites;
  /// Holds the cards; stacks them with its vertical layout group.
  engine::ObjectRef<engine::RectTransform> gridParent;
  /// Card backgrounds; the listed maps are unlocked and use `activeMapSprite`.
  std::shared_ptr<engine::Sprite> activeMapSprite;
  std::shared_ptr<engine::Sprite> deactiveMapSprite;
  engine::ObjectRef<engine::Button> backButton;
  /// The three views: the card list, one map before a run, the result after one.
  engine::ObjectRef<engine::GameObject> scrollPanel;
  engine::ObjectRef<engine::GameObject> searchPanel;
  engine::ObjectRef<engine::GameObject> endPanel;
  engine::ObjectRef<engine::Image> searchMapImage;
  engine::ObjectRef<engine::Text> searchWorldRecord;
  engine::ObjectRef<engine::Text> searchPersonalRecord;
  engine::ObjectRef<engine::Text> searchPercentile;
  engine::ObjectRef<engine::Button> breakRecordButton;
  engine::ObjectRef<engine::Button> searchBackButton;
  /// The result view's new-best banner and its text.
  engine::ObjectRef<engine::GameObject> newBestBanner;
  engine::ObjectRef<engine::Text> newBestText;
  engine::ObjectRef<engine::Text> finishTime;
  engine::ObjectRef<engine::Text> endWorldRecord;
  engine::ObjectRef<engine::Text> endPersonalRecord;
  engine::ObjectRef<engine::Text> endPercentile;
  engine::ObjectRef<engine::Button> playAgainButton;
  engine::ObjectRef<engine::Button> endBackButton;
  /// A fixed item kept behind the last card.
  engine::ObjectRef<engine::RectTransform> passSeasonItem;

  /// The height of one card and of the rest of the card list: the list is 440 × cards + 580 high.
  static constexpr float cardHeight = 440.0f;
  static constexpr float gridExtraHeight = 580.0f;

  void Describe(engine::FieldVisitor& visitor) override;
  /// Follows the game's loading and the season's confirmations, and wires the buttons.
  void Start() override;
  void OnDestroy() override;

  /// The base show, then every card rereads its times, shown or not.
  void Show(bool value) override;
  void UpdateValues();
  /// Fills and shows the result of the world-record run on `mapID` just ended.
  void SetEndPanel();
  /// Fills and shows the one-map view for map index `id`.
  void SetSearchPanel(int id);
  void SetNewMapID(int id) { mapID = MapIndex(id); }
  /// The game has loaded: the cards of the completed maps and of the map being played.
  void GameManager_LoadingFinishedEvent();
  /// A completed season was confirmed: the card of the newly current map, when it has none yet.
  void Instance_OnSeasonCompleted(int seasonID);

  /// The cards made so far, in list order.
  const std::vector<engine::ObjectRef<RecordMapItem>>& Cards() const { return recordItemList; }
  /// The picture of map index `index`; null when there is none.
  std::shared_ptr<engine::Sprite> MapSprite(int index) const;

 private:
  void AddCard(int position, MapIndex map);
  void FinishCards();
  void ShowView(const engine::ObjectRef<engine::GameObject>& view);
  void SetGridLayout(bool enabled);
  void StartRun();

  std::vector<engine::ObjectRef<RecordMapItem>> recordItemList;
  engine::ScopedSubscription loaded_;
  engine::ScopedSubscription seasonCompleted_;
};

}  // namespace GameUI
