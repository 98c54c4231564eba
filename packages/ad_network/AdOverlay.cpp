/*
 * Builds the simulated ad's picture in the constructor and takes it down in the destructor. The
 * tree is a canvas holding a full-screen cover, and on the cover a centred card with three text
 * lines and a separate close button. Only the root and the status text are remembered, through
 * references that have to be checked for null before use, because the engine may destroy the
 * objects first.
 */
#include "packages/ad_network/AdOverlay.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace packages::ad_network {
namespace {
/// Above every window and the top bar.
constexpr int overlaySortingOrder = 1000;

// The cast is unchecked, so the object must have been created with a RectTransform, as Child does.
engine::RectTransform* Rect(engine::GameObject* object) {
  return static_cast<engine::RectTransform*>(object->GetTransform());
}

// The size is added to the span of the anchors: with anchors {0, 0} and {1, 1} a size of {0, 0}
// fills the parent, while with equal anchors it is the size itself.
engine::GameObject* Child(const char* name, engine::GameObject* parent, engine::Vector2 anchorMin,
                          engine::Vector2 anchorMax, engine::Vector2 size, engine::Vector2 position) {
  engine::GameObject* object = engine::GameObject::Create<engine::RectTransform>(name, parent->GetTransform());
  engine::RectTransform* rect = Rect(object);
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return object;
}

engine::Text* Label(engine::GameObject* object, const std::string& text, float size, engine::Color color) {
  auto* label = object->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  label->SetColor(color);
  // Taps pass through the text to the image behind it, such as the close button's.
  label->SetRaycastTarget(false);
  return label;
}
}  // namespace

AdOverlay::AdOverlay(const std::string& title, std::function<void()> onClose) {
  engine::GameObject* canvasObject = engine::GameObject::Create<engine::RectTransform>("[Simulated ad]");
  engine::Object::DontDestroyOnLoad(canvasObject);
  canvasObject->AddComponent<engine::Canvas>()->SetSortingOrder(overlaySortingOrder);
  auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  root = canvasObject;

  engine::GameObject* cover = Child("Cover", canvasObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  cover->AddComponent<engine::Image>()->SetColor({0.05f, 0.06f, 0.12f, 0.96f});

  engine::GameObject* card = Child("Card", cover, {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 900}, {0, 0});
  card->AddComponent<engine::Image>()->SetColor({0.98f, 0.76f, 0.22f, 1.0f});
  // Stretched across the card less 60 units, so 860 - 60 = 800 wide, and set 200 units down from
  // its top edge.
  Label(Child("Title", card, {0, 1}, {1, 1}, {-60, 220}, {0, -200}), title, 72, {0.1f, 0.08f, 0.2f, 1.0f});
  Label(Child("Brand", card, {0, 0.5f}, {1, 0.5f}, {-60, 160}, {0, 0}), "Leaprun", 110, {0.85f, 0.2f, 0.3f, 1.0f});
  status = Label(Child("Status", card, {0, 0}, {1, 0}, {-60, 160}, {0, 180}), "", 56, {0.1f, 0.08f, 0.2f, 1.0f});

  engine::GameObject* close = Child("Close", cover, {1, 1}, {1, 1}, {150, 150}, {-110, -110});
  close->AddComponent<engine::Image>()->SetColor({0.95f, 0.95f, 0.98f, 1.0f});
  // onClose is called unchecked, so the caller must pass a function that is not empty.
  close->AddComponent<engine::Button>()->OnClick().AddListener([onClose = std::move(onClose)] { onClose(); });
  Label(Child("Label", close, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "X", 80, {0.1f, 0.08f, 0.2f, 1.0f});
}

AdOverlay::~AdOverlay() {
  if (engine::GameObject* object = root.Get()) engine::Object::Destroy(object);
}

void AdOverlay::SetStatus(const std::string& text) {
  if (engine::Text* label = status.Get()) label->SetText(text);
}
}  // namespace packages::ad_network
