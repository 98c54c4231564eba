#include "ui/widgets/HyperLink.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/PointerEventData.h"
#include "engine/platform/Application.h"

namespace Corvane::Windows {
engine::Text* HyperLink::Text() {
  if (text.Get() == nullptr) text = GetComponent<engine::Text>();
  return text.Get();
}

void HyperLink::OnPointerClick(engine::PointerEventData& eventData) {
  engine::Text* label = Text();
  if (label == nullptr) return;
  // Canvases lay out in screen pixels, so the pointer's screen position is the point in the label's space.
  const std::optional<std::string> link = label->LinkAt(eventData.position);
  if (!link) return;
  onLinkClicked.Invoke(*link);
  if (openLinkOnClick) engine::Application::OpenURL(*link);
}

void HyperLink::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("openLinkOnClick", openLinkOnClick);
  visitor.Field("OnLinkClicked", onLinkClicked.PersistentCalls());
}
}  // namespace Corvane::Windows
