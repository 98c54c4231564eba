/*
 * Counts tagged objects that touch this one and mirrors the counts on the canvas. The contact
 * callbacks all lead to Collect, which raises a count and requests the object's destruction;
 * FixedUpdate then caps the counts and LateUpdate writes them out. Start builds the counters in
 * list order, and the shared index is all that pairs a counter with its kind, so reordering the
 * list afterwards would show counts beside another kind's icon.
 */
#include "race/devtools/ItemManager.h"

#include <algorithm>
#include <memory>

#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/FontMaterial.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

std::string ItemList::CountText() const {
  std::string number = std::to_string(count);
  if (leadingZeros) {
    const std::size_t width = std::to_string(limit).size();
    // With a limit of 99, a count of 7 becomes "07", while 120 is already wider and stays whole.
    // The size test also keeps the unsigned subtraction from wrapping round.
    if (number.size() < width) number.insert(0, width - number.size(), '0');
  }
  return prefix + number + suffix;
}

void ItemManager::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("itemList", itemList);
}

void ItemManager::Start() {
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  if (!canvas) return;
  counters_.clear();
  for (const ItemList& item : itemList) {
    engine::GameObject* holder = engine::GameObject::Create<engine::RectTransform>("Holder", canvas->GetTransform());
    auto* image = engine::GameObject::Create<engine::RectTransform>("Image", holder->GetTransform())
                      ->AddComponent<engine::Image>();
    image->SetSprite(item.icon);
    auto* text =
        engine::GameObject::Create<engine::RectTransform>("Text", holder->GetTransform())->AddComponent<engine::Text>();
    text->SetFont(item.font);
    text->SetFontSize(static_cast<float>(item.fontSize));
    text->SetColor(item.textColor);
    // Each kind gets its own material because colours and outline width differ between kinds. The
    // default sizes give a width of 19 / 10 / 72, about 0.026.
    auto outline = std::make_shared<engine::FontMaterial>("ItemOutline", item.font);
    outline->faceColor = item.textColor;
    outline->outlineColor = item.outlineColor;
    // The outline's distance, a tenth of its size, as a share of the line height.
    outline->outlineWidth = item.fontSize > 0 ? item.outlineSize / 10.0f / static_cast<float>(item.fontSize) : 0.0f;
    text->SetMaterial(outline);
    counters_.push_back({image, text});
  }
}

void ItemManager::FixedUpdate() {
  for (ItemList& item : itemList) {
    // Collect adds without checking the limit, so a count can exceed it until the next fixed step.
    if (item.useLimit) item.count = std::min(item.count, item.limit);
  }
}

void ItemManager::LateUpdate() {
  // The shorter length guards both lists: there are no counters without a canvas, and the item
  // list may have changed size since Start.
  const std::size_t shown = std::min(counters_.size(), itemList.size());
  for (std::size_t i = 0; i < shown; ++i) {
    const ItemList& item = itemList[i];
    if (engine::Image* image = counters_[i].image.Get()) {
      if (auto* rect = image->GetRectTransform()) {
        rect->SetAnchoredPosition3D(item.iconPosition);
        rect->SetSizeDelta(item.iconScale);
      }
    }
    if (engine::Text* text = counters_[i].text.Get()) {
      if (auto* rect = text->GetRectTransform()) {
        // The offset is added to the icon's position: the defaults put the text at X 7 + 82 = 89
        // and Y 163 - 3 = 160.
        rect->SetAnchoredPosition3D(item.iconPosition + engine::Vector3(item.textOffset.x, item.textOffset.y, 0.0f));
      }
      text->SetText(item.CountText());
    }
  }
}

void ItemManager::OnTriggerEnter(engine::Collider* other) {
  if (other) Collect(other->GetGameObject());
}

void ItemManager::OnTriggerStay(engine::Collider* other) {
  // Catches an object that was already overlapping when it became collectable, for example after
  // its tag changed.
  if (other) Collect(other->GetGameObject());
}

void ItemManager::OnCollisionEnter(const engine::Collision& collision) { Collect(collision.gameObject); }

void ItemManager::Collect(engine::GameObject* other) {
  // An object already collected stays until the end of the phase: it counts once.
  if (!other || other->IsDestroyRequested()) return;
  for (ItemList& item : itemList) {
    if (!other->CompareTag(item.tag)) continue;
    ++item.count;
    engine::Object::Destroy(other);
    return;
  }
}
