#pragma once

#include "engine/canvas/EventHandlers.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/UiEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

#include <string>

namespace Corvane::Windows {
/// Tappable links inside its object's rich text: a click on a link raises `OnLinkClicked` with the link's id and,
/// when `openLinkOnClick` is set, opens the id through the platform's URL opener, which takes only http and https
/// addresses and never goes through a shell.
class HyperLink : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(HyperLink)

 public:
  void OnPointerClick(engine::PointerEventData& eventData) override;

  /// The object's rich text label (cached).
  engine::Text* Text();
  engine::UiEvent<const std::string&>& OnLinkClicked() { return onLinkClicked; }
  void SetOpenLinkOnClick(bool value) { openLinkOnClick = value; }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  bool openLinkOnClick = true;
  engine::UiEvent<const std::string&> onLinkClicked;
  engine::ObjectRef<engine::Text> text;
};
}  // namespace Corvane::Windows
