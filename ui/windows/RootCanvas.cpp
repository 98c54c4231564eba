/*
 * Supplies the parent rectangle for windows and builds the two animation containers beneath it on
 * demand. The safe-area rectangle takes precedence as parent, and ApplySafeArea refits it each
 * time the component is enabled. Containers and canvas are cached through object references and
 * looked up or made again when those turn null.
 */
#include "ui/windows/RootCanvas.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/Screen.h"
#include "engine/core/GameObject.h"

namespace Corvane::Windows {
RootCanvas::Container::Container(const std::string& name, engine::Transform* parent) {
  engine::GameObject* object = engine::GameObject::Create<engine::RectTransform>(name);
  auto* rect = static_cast<engine::RectTransform*>(object->GetTransform());
  rect->SetParent(parent, true);
  rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  // With anchors at the parent's corners, a zero size delta makes the size equal the parent's.
  rect->SetSizeDelta({0.0f, 0.0f});
  // Keeping the world position while parenting can alter the local values, so scale and position
  // are reset afterwards.
  rect->SetLocalScale(engine::Vector3::one);
  rect->SetLocalPosition(engine::Vector3::zero);
  rectTransform = rect;
  canvasGroup = object->AddComponent<engine::CanvasGroup>();
}

engine::RectTransform* RootCanvas::RectTransform() const {
  if (engine::RectTransform* safeArea = safeAreaRect.Get()) return safeArea;
  return dynamic_cast<engine::RectTransform*>(GetTransform());
}

RootCanvas::Container& RootCanvas::ShowContainer() {
  // Checks the object as well as the optional: a container whose object was destroyed is still
  // engaged but must be rebuilt.
  if (!showContainer || showContainer->rectTransform.Get() == nullptr)
    showContainer.emplace("showContainer", RectTransform());
  return *showContainer;
}

RootCanvas::Container& RootCanvas::HideContainer() {
  if (!hideContainer || hideContainer->rectTransform.Get() == nullptr)
    hideContainer.emplace("hideContainer", RectTransform());
  return *hideContainer;
}

engine::Canvas* RootCanvas::Canvas() const {
  if (canvas.Get() == nullptr) canvas = GetComponent<engine::Canvas>();
  return canvas.Get();
}

void RootCanvas::ApplySafeArea() {
  engine::RectTransform* safeArea = safeAreaRect.Get();
  engine::Canvas* own = Canvas();
  if (safeArea == nullptr || own == nullptr) return;
  engine::Vector2 anchorMin;
  engine::Vector2 anchorMax;
  // The anchors are written only when the computation succeeds, so a failure keeps the last fit.
  if (engine::Screen::SafeAreaAnchors(engine::Screen::SafeArea(), own->PixelRect(), anchorMin, anchorMax))
    safeArea->SetAnchors(anchorMin, anchorMax);
}

void RootCanvas::Describe(engine::FieldVisitor& visitor) {
  engine::Behaviour::Describe(visitor);
  visitor.Field("type", type);
  visitor.Field("safeAreaRect", safeAreaRect);
}
}  // namespace Corvane::Windows
