#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/FontAsset.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/json/JsonRecord.h"
#include "engine/json/MathJson.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

/// One kind of item the `ItemManager` counts, with the look of its on-screen counter.
struct ItemList {
  /// Objects with this tag are collected as this kind.
  std::string tag = "Coin";
  std::shared_ptr<engine::Sprite> icon;
  engine::Vector3 iconPosition{7.0f, 163.0f, 1.0f};
  engine::Vector2 iconScale{60.0f, 60.0f};
  std::shared_ptr<engine::FontAsset> font;
  int fontSize = 72;
  engine::Color textColor = engine::Color::white;
  engine::Color outlineColor = engine::Color::black;
  /// The outline is drawn a tenth of this wide, in canvas units.
  float outlineSize = 19.0f;
  /// Where the count stands from the icon.
  engine::Vector2 textOffset{82.0f, -3.0f};
  std::string prefix;
  std::string suffix;
  bool useLimit = true;
  int limit = 99;
  /// Zeros fill the count to the width of the limit.
  bool leadingZeros = true;
  int count = 0;

  /// The prefix, the count (zero-filled when asked) and the suffix.
  std::string CountText() const;

  ENGINE_RECORD(ItemList, tag, icon, iconPosition, iconScale, font, fontSize, textColor, outlineColor, outlineSize,
                textOffset, prefix, suffix, useLimit, limit, leadingZeros, count)
};

/// A pick-up counter carried over from a character template (nothing in the race uses it): objects whose tag names a
/// kind of `itemList` are collected on contact while it is enabled, and each kind's count shows under the scene's
/// "Canvas" object as an icon with its number.
class ItemManager : public engine::Behaviour {
  ENGINE_TYPE(ItemManager)

  std::vector<ItemList> itemList;

  void Describe(engine::FieldVisitor& visitor) override;
  /// Builds one "Holder" with an "Image" and a "Text" per kind under the object named "Canvas", when there is one.
  void Start() override;
  /// Caps each count at its limit.
  void FixedUpdate() override;
  /// Places each counter and writes its count.
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  struct Counter {
    engine::ObjectRef<engine::Image> image;
    engine::ObjectRef<engine::Text> text;
  };
  /// Collects `other` as the first kind its tag names; nothing for any other object.
  void Collect(engine::GameObject* other);

  std::vector<Counter> counters_;
};
