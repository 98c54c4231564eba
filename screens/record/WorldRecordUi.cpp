/*
 * Builds a list of map cards and switches the panel between its three views. The loading event and
 * the season event both lead through AddCard to FinishCards, which sizes the list once the cards
 * are in. The filling methods set their labels first and call ShowView last. mapID is the state
 * the views share: SetSearchPanel or SetNewMapID sets it, StartRun hands it to the game manager,
 * and SetEndPanel reads it to fill the result.
 */
#include "screens/record/WorldRecordUi.h"

#include <algorithm>
#include <string>

#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Instantiate.h"
#include "engine/canvas/VerticalLayoutGroup.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IAdManager.h"
#include "race/flow/GameManager.h"
#include "race/progress/Values.h"
#include "race/records/MapRecordManager.h"
#include "race/records/RecordFormat.h"
#include "race/records/WorldRecordData.h"
#include "race/scheduling/BasicCoroutineHandler.h"
#include "race/seasons/SeasonManager.h"
#include "screens/panels/PanelTexts.h"
#include "screens/record/RecordTexts.h"
#include "screens/texts/MultiLanguageControl.h"

namespace GameUI {
namespace {

void SetText(const engine::ObjectRef<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->SetText(text);
}

// Adds a listener without removing earlier ones, so it belongs in Start, which wires each button
// once.
void OnClick(const engine::ObjectRef<engine::Button>& button, std::function<void()> action) {
  if (engine::Button* b = button.Get()) b->OnClick().AddListener(std::move(action));
}

void ShowMainMenu() {
  if (IUiManagerNew* ui = Bridge<IUiManagerNew>::Get()) ui->ShowPanel(UiPanelType::MainMenu);
}

}  // namespace

void WorldRecordUi::Describe(engine::FieldVisitor& visitor) {
  UiPanelBase::Describe(visitor);
  visitor.Field("recordItemPrefab", recordItemPrefab);
  visitor.Field("mapSprites", mapSprites);
  visitor.Field("gridParent", gridParent);
  visitor.Field("activeMapSprite", activeMapSprite);
  visitor.Field("deactiveMapSprite", deactiveMapSprite);
  visitor.Field("backButton", backButton);
  visitor.Field("scrollPanel", scrollPanel);
  visitor.Field("searchPanel", searchPanel);
  visitor.Field("endPanel", endPanel);
  visitor.Field("searchMapImage", searchMapImage);
  visitor.Field("searchWorldRecord", searchWorldRecord);
  visitor.Field("searchPersonalRecord", searchPersonalRecord);
  visitor.Field("searchPercentile", searchPercentile);
  visitor.Field("breakRecordButton", breakRecordButton);
  visitor.Field("searchBackButton", searchBackButton);
  visitor.Field("newBestBanner", newBestBanner);
  visitor.Field("newBestText", newBestText);
  visitor.Field("finishTime", finishTime);
  visitor.Field("endWorldRecord", endWorldRecord);
  visitor.Field("endPersonalRecord", endPersonalRecord);
  visitor.Field("endPercentile", endPercentile);
  visitor.Field("playAgainButton", playAgainButton);
  visitor.Field("endBackButton", endBackButton);
  visitor.Field("passSeasonItem", passSeasonItem);
  visitor.Field("mapID", mapID.value);
}

void WorldRecordUi::Start() {
  // The callbacks hold this reference instead of a bare pointer and look it up at each call, so
  // one that fires after the panel is destroyed finds null and leaves the panel alone.
  engine::ObjectRef<WorldRecordUi> self = this;
  loaded_ = GameManager::LoadingFinishedEvent.SubscribeScoped([self] {
    if (WorldRecordUi* panel = self.Get()) panel->GameManager_LoadingFinishedEvent();
  });
  seasonCompleted_ = SeasonManager::Instance().OnSeasonCompleted.SubscribeScoped([self](int season) {
    if (WorldRecordUi* panel = self.Get()) panel->Instance_OnSeasonCompleted(season);
  });

  // Going back also resets the view, so the next opening begins at the card list and not at the
  // view last used.
  OnClick(backButton, [self] {
    ShowMainMenu();
    if (WorldRecordUi* panel = self.Get()) panel->ShowView(panel->scrollPanel);
  });
  OnClick(searchBackButton, [self] {
    if (WorldRecordUi* panel = self.Get()) panel->ShowView(panel->scrollPanel);
  });
  OnClick(breakRecordButton, [self] {
    if (WorldRecordUi* panel = self.Get()) panel->StartRun();
  });
  OnClick(endBackButton, [self] {
    // The menu shows at once; the interstitial, when one is due, plays over it.
    if (IAdManager* ads = Bridge<IAdManager>::Get()) ads->showInterstitial({});
    ShowMainMenu();
    if (WorldRecordUi* panel = self.Get()) panel->ShowView(panel->scrollPanel);
  });
  OnClick(playAgainButton, [self] {
    // One action serves both branches: it is handed to the ad manager as its callback, or run
    // directly when no ad manager is bridged, so replaying does not depend on ads being present.
    auto again = [self] {
      if (WorldRecordUi* panel = self.Get()) panel->StartRun();
    };
    if (IAdManager* ads = Bridge<IAdManager>::Get()) {
      ads->showInterstitial(again);
    } else {
      again();
    }
  });
}

void WorldRecordUi::OnDestroy() {
  // Assigning empty subscriptions releases both events. The button listeners are not removed here;
  // they rely on their reference check instead.
  loaded_ = {};
  seasonCompleted_ = {};
}

void WorldRecordUi::StartRun() {
  engine::Log::Info("map id: {}", mapID.value);
  if (GameManager* manager = GameManager::Instance()) manager->StartGameToWorldRecord(mapID);
}

void WorldRecordUi::Show(bool value) {
  UiPanelBase::Show(value);
  UpdateValues();
}

void WorldRecordUi::UpdateValues() {
  for (const auto& entry : recordItemList) {
    if (RecordMapItem* card = entry.Get()) card->UpdateValues();
  }
}

// Valid indexes run from 0 to size - 1: with 5 pictures, 4 gives the last one, while 5 and -1 give
// null. Callers pass map ids unchecked and depend on this range test.
std::shared_ptr<engine::Sprite> WorldRecordUi::MapSprite(int index) const {
  if (index < 0 || index >= static_cast<int>(mapSprites.size())) return nullptr;
  return mapSprites[static_cast<size_t>(index)];
}

// Compares the objects themselves, so passing one of the three members switches that one on and
// the others off in a single pass. An empty reference matches none of them and leaves all three
// off.
void WorldRecordUi::ShowView(const engine::ObjectRef<engine::GameObject>& view) {
  for (const auto* each : {&scrollPanel, &searchPanel, &endPanel}) {
    if (engine::GameObject* object = each->Get()) object->SetActive(each->Get() == view.Get());
  }
}

// Toggles only the layout component, so the grid object and its cards stay active either way.
void WorldRecordUi::SetGridLayout(bool enabled) {
  engine::RectTransform* grid = gridParent.Get();
  if (auto* layout = grid ? grid->GetGameObject()->GetComponent<engine::VerticalLayoutGroup>() : nullptr) {
    layout->SetEnabled(enabled);
  }
}

void WorldRecordUi::GameManager_LoadingFinishedEvent() {
  // The layout group stays off while cards are being added; FinishCards turns it on once the whole
  // batch is in.
  SetGridLayout(false);
  std::vector<MapIndex> maps = Values::GetCompletedMapIDs();
  if (GameManager* manager = GameManager::Instance()) {
    const MapIndex current = manager->GetCurrentMapID();
    // The current map joins only if it is not completed and the completed list is shorter than the
    // map list. With 2 of 5 maps completed and a third being played, the cards get positions 0, 1
    // and 2; with 5 of 5 nothing is appended.
    if (maps.size() < manager->mapList.size() && std::find(maps.begin(), maps.end(), current) == maps.end()) {
      maps.push_back(current);  // the map being played is listed too
    }
  }
  for (size_t i = 0; i < maps.size(); ++i) AddCard(static_cast<int>(i), maps[i]);
  FinishCards();
}

void WorldRecordUi::Instance_OnSeasonCompleted(int /*seasonID*/) {
  SetGridLayout(false);
  if (GameManager* manager = GameManager::Instance()) {
    // The season number is ignored and the map is read from the manager, so the manager must
    // already have moved on to the new map when the event fires.
    const MapIndex current = manager->GetCurrentMapID();
    // This search keeps a repeated event from adding a second card for the same map.
    const bool listed = std::any_of(recordItemList.begin(), recordItemList.end(), [&](const auto& entry) {
      const RecordMapItem* card = entry.Get();
      return card && card->mapID == current.value;
    });
    if (!listed) AddCard(static_cast<int>(recordItemList.size()), current);
  }
  FinishCards();
}

// Without a template or grid nothing is created. A card enters recordItemList only after SetItem
// has filled it, so UpdateValues never meets an unfilled one.
void WorldRecordUi::AddCard(int position, MapIndex map) {
  engine::RectTransform* grid = gridParent.Get();
  if (!recordItemPrefab || !grid) return;
  engine::GameObject* object = engine::Instantiate(*recordItemPrefab, grid->GetTransform());
  RecordMapItem* card = object ? object->GetComponent<RecordMapItem>() : nullptr;
  if (!card) return;
  card->SetItem(position, map.value, MapSprite(map.value), true, activeMapSprite);
  // Position and scale are set explicitly so that whatever the template or the parenting left
  // there does not carry over.
  if (auto* rect = object->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition3D({0.0f, 0.0f, 0.0f});
  object->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
  recordItemList.emplace_back(card);
  if (MultiLanguageControl* texts = MultiLanguageControl::Instance()) {
    texts->ChangeFontsForSelectedTextsInScene(object->GetComponentsInChildren<engine::Text>(true));
  }
}

void WorldRecordUi::FinishCards() {
  // Cards are added under the same grid, so this item has to be moved to the end again after every
  // batch.
  if (engine::RectTransform* last = passSeasonItem.Get()) last->GetTransform()->SetAsLastSibling();
  SetGridLayout(true);
  engine::ObjectRef<WorldRecordUi> self = this;
  // Deferred to the end of the frame so that the layout group, enabled just above, can place the
  // cards before it is switched off again. The card count is read when this runs, not when it is
  // queued: 3 cards give 440 × 3 + 580 = 1900. The width is kept.
  auto size = [self] {
    WorldRecordUi* panel = self.Get();
    if (!panel) return;
    panel->SetGridLayout(false);
    if (engine::RectTransform* grid = panel->gridParent.Get()) {
      const float height = cardHeight * static_cast<float>(panel->recordItemList.size()) + gridExtraHeight;
      grid->SetSizeDelta({grid->SizeDelta().x, height});
    }
  };
  if (BasicCoroutineHandler* handler = BasicCoroutineHandler::Instance()) {
    handler->WaitForEndOfFrame(size);
  } else {
    size();
  }
}

void WorldRecordUi::SetSearchPanel(int id) {
  mapID = MapIndex(id);
  GameManager* manager = GameManager::Instance();
  const WorldRecordData* table = manager ? manager->worldRecord.get() : nullptr;
  // A time of 0 means the player has none on this map. Both personal labels then show a dash, and
  // no percentile is worked out from a missing time.
  const float best = MapRecordManager::Instance().MyRecords().GetTimeOfMap(id);
  if (best > 0.0f) {
    SetText(searchPersonalRecord, RecordFormat::TwoDigits(best));
    SetText(searchPercentile, PercentileText(table, id, best));
  } else {
    SetText(searchPersonalRecord, "-");
    SetText(searchPercentile, "-");
  }
  SetText(searchWorldRecord, WorldRecordText(table, id));
  if (engine::Image* image = searchMapImage.Get()) image->SetSprite(MapSprite(id));
  ShowView(searchPanel);
}

void WorldRecordUi::SetEndPanel() {
  GameManager* manager = GameManager::Instance();
  const WorldRecordData* table = manager ? manager->worldRecord.get() : nullptr;
  // There is no map parameter, so mapID must still be the map of the run that just ended.
  const int map = mapID.value;
  const float best = MapRecordManager::Instance().MyRecords().GetTimeOfMap(map);
  const float last = MapRecordManager::Instance().GetLastTimeOfMap();
  const float record = table ? table->GetWorldRecordDataOfMap(map) : 0.0f;

  SetText(finishTime, RecordFormat::TwoDigits(last));
  SetText(endWorldRecord, WorldRecordText(table, map));
  SetText(endPersonalRecord, RecordFormat::TwoDigits(best));
  SetText(endPercentile, PercentileText(table, map, best));

  // A tie counts: a last time of 41.20 with a best of 41.20 shows the banner. The world-record
  // text needs a strictly lower time, so 41.20 against a record of 41.50 picks it and against
  // 41.20 does not. Without a table the record is 0, which no positive time beats, and the
  // personal text is used.
  const bool newBest = last <= best;
  if (engine::GameObject* banner = newBestBanner.Get()) banner->SetActive(newBest);
  if (newBest) SetText(newBestText, PanelText(last < record ? "newWorldRecord" : "newPersonelRecord"));
  ShowView(endPanel);
}

}  // namespace GameUI
