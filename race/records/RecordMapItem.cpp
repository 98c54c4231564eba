/*
 * Fills one map card and starts a record run from it. Start sets the fixed captions and the button
 * listener, SetItem binds the card to a map and draws it, and UpdateValues can run again whenever
 * the times change. The world record comes from the table held by the race flow, the personal best
 * from the record manager. Without a table the card still fills, with 0 in place of the table's
 * values.
 */
#include "race/records/RecordMapItem.h"

#include <string>

#include "engine/assets/FieldVisitor.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IAnalyticsManager.h"
#include "race/bridges/IMultiLanguageControl.h"
#include "race/bridges/IUiManagerNew.h"
#include "race/flow/GameManager.h"
#include "race/records/MapRecordManager.h"
#include "race/records/RecordFormat.h"
#include "race/records/WorldRecordData.h"

namespace {
void SetText(const engine::ObjectRef<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->SetText(text);
}
std::string GameText(const std::string& key) {
  IMultiLanguageControl* texts = Bridge<IMultiLanguageControl>::Get();
  // Without a text service the key itself becomes the caption.
  return texts ? texts->GetText(key) : key;
}
}  // namespace

void RecordMapItem::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("mapTitle", mapTitle);
  visitor.Field("worldRecordSecond", worldRecordSecond);
  visitor.Field("personalRecordSecond", personalRecordSecond);
  visitor.Field("percentage", percentage);
  visitor.Field("worldRecordTitle", worldRecordTitle);
  visitor.Field("personalRecordTitle", personalRecordTitle);
  visitor.Field("percentileTitle", percentileTitle);
  visitor.Field("mapImage", mapImage);
  visitor.Field("breakButton", breakButton);
  visitor.Field("lockImage", lockImage);
  visitor.Field("mapID", mapID);
}

void RecordMapItem::Start() {
  SetText(worldRecordTitle, GameText("worldRecord"));
  SetText(personalRecordTitle, GameText("personalRecord"));
  SetText(percentileTitle, GameText("percentile"));
  if (engine::Button* button = breakButton.Get()) {
    // The listener captures an object reference instead of the raw pointer and resolves it at
    // click time, so a click that finds no card does nothing.
    engine::ObjectRef<RecordMapItem> self = this;
    button->OnClick().AddListener([self] {
      if (RecordMapItem* card = self.Get()) card->OnBreak();
    });
  }
}

void RecordMapItem::OnBreak() {
  IUiManagerNew* ui = Bridge<IUiManagerNew>::Get();
  // The record UI gets its map index before the race is started, so the index is already in place
  // when the start runs. Each of the three services is optional and is skipped when absent.
  if (IWorldRecordUi* record = ui ? ui->worldRecordUi() : nullptr) record->mapID = MapIndex(mapID);
  if (GameManager* race = GameManager::Instance()) race->StartGameToWorldRecord(MapIndex(mapID));
  if (IAnalyticsManager* analytics = Bridge<IAnalyticsManager>::Get()) analytics->PlayMapForWorldRecord();
}

const WorldRecordData* RecordMapItem::Table() {
  GameManager* race = GameManager::Instance();
  return race ? race->worldRecord.get() : nullptr;
}

void RecordMapItem::SetItem(int index, int id, std::shared_ptr<engine::Sprite> mapSprite, bool unlocked,
                            std::shared_ptr<engine::Sprite> background) {
  if (engine::Image* own = GetComponent<engine::Image>()) own->SetSprite(std::move(background));
  // mapID has to be set before the UpdateValues call at the end, which looks up both times by it.
  // index only feeds the title, so index 0 reads "Map 1".
  mapID = id;
  isUnlocked = unlocked;
  if (engine::GameObject* lock = lockImage.Get()) lock->SetActive(!unlocked);
  if (engine::Image* image = mapImage.Get()) {
    if (unlocked) {
      image->SetSprite(std::move(mapSprite));
    } else {
      image->SetSprite(nullptr);
      image->SetColor(engine::Color::grey);
    }
  }
  SetText(mapTitle, "Map " + std::to_string(index + 1));
  UpdateValues();
}

void RecordMapItem::UpdateValues() {
  const WorldRecordData* table = Table();
  SetText(worldRecordSecond, RecordFormat::TwoDigits(table ? table->GetWorldRecordDataOfMap(mapID) : 0.0f));
  const float best = MapRecordManager::Instance().MyRecords().GetTimeOfMap(mapID);
  // Without a personal best there is nothing to rate: both fields get a dash, and the percentile
  // lookup, which logs a warning for a map missing from the table, is not reached.
  if (best <= 0.0f) {
    SetText(personalRecordSecond, "-");
    SetText(percentage, "-");
    return;
  }
  SetText(personalRecordSecond, RecordFormat::TwoDigits(best));
  const float percentile = table ? table->GetPercentageOfPersonalRecord(mapID, best) : 0.0f;
  // The value is clamped before it is formatted; a percentile of 68.136 reads "%68.14" and one of
  // 30.8 reads "%30.8".
  SetText(percentage, "%" + RecordFormat::Optional(WorldRecordData::ShownPercentage(percentile)));
}

void RecordMapItem::SetUnlocked(std::shared_ptr<engine::Sprite> background, std::shared_ptr<engine::Sprite> mapSprite) {
  if (engine::Image* own = GetComponent<engine::Image>()) own->SetSprite(std::move(background));
  if (engine::GameObject* lock = lockImage.Get()) lock->SetActive(false);
  if (engine::Image* image = mapImage.Get()) {
    image->SetSprite(std::move(mapSprite));
    // White undoes the grey that SetItem gives a locked picture; without it the new sprite would
    // keep that colour.
    image->SetColor(engine::Color::white);
  }
  isUnlocked = true;
}
