#pragma once

#include <memory>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

class WorldRecordData;

/// One map card of the world-record screen: the map's world record, the player's best time and its percentile, and
/// the button that starts a world-record run on the map.
class RecordMapItem : public engine::Behaviour {
  ENGINE_TYPE(RecordMapItem)

  engine::ObjectRef<engine::Text> mapTitle;
  engine::ObjectRef<engine::Text> worldRecordSecond;
  engine::ObjectRef<engine::Text> personalRecordSecond;
  engine::ObjectRef<engine::Text> percentage;
  engine::ObjectRef<engine::Text> worldRecordTitle;
  engine::ObjectRef<engine::Text> personalRecordTitle;
  engine::ObjectRef<engine::Text> percentileTitle;
  engine::ObjectRef<engine::Image> mapImage;
  engine::ObjectRef<engine::Button> breakButton;
  engine::ObjectRef<engine::GameObject> lockImage;
  bool isUnlocked = false;
  /// The map index (0-based).
  int mapID = 0;

  void Describe(engine::FieldVisitor& visitor) override;
  /// Takes the titles from the game's text table and wires the break button to a world-record run on `mapID`.
  void Start() override;

  /// Fills the card for map index `id`, shown as "Map " + (`index` + 1); a locked card shows its lock and a grey,
  /// empty map picture.
  void SetItem(int index, int id, std::shared_ptr<engine::Sprite> mapSprite, bool unlocked,
               std::shared_ptr<engine::Sprite> background);
  /// Refreshes the times: the world record as "00.00"; without a personal best "-" twice, else the best as "00.00"
  /// and "%" + the percentile as "##.##", clamped to [0, 100].
  void UpdateValues();
  void SetUnlocked(std::shared_ptr<engine::Sprite> background, std::shared_ptr<engine::Sprite> mapSprite);

 private:
  void OnBreak();
  static const WorldRecordData* Table();
};
