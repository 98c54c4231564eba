/*
 * Holds an editable string and keeps its label and placeholder in step with it. Typing, backspace
 * and SetText go through Assign, which updates the label and raises the change event, while
 * loading and SetTextWithoutNotify store the text silently. Focus gates typing: ActivateInputField
 * sets it, and the various ways to end editing meet in DeactivateInputField, which raises the end
 * event once per edit.
 */
#include "engine/canvas/InputField.h"

#include "engine/assets/FieldVisitor.h"

#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Utf16.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/text/Utf8.h"

namespace engine {

std::string InputField::Limited(std::string_view text) const {
  if (characterLimit_ <= 0) return std::string(text);
  return Utf16::Truncate(text, static_cast<std::size_t>(characterLimit_));
}

void InputField::SetText(std::string text) { Assign(Limited(text)); }

void InputField::Assign(std::string text) {
  // Unchanged text raises no event, so a listener that sets the same text again does not loop.
  if (text == text_) return;
  text_ = std::move(text);
  UpdateLabel();
  onValueChanged_.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = Limited(text);
  UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) { characterLimit_ = limit < 0 ? 0 : limit; }

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  UpdateLabel();
}

void InputField::ActivateInputField() {
  // Repeated activation is harmless, and a disabled or non-interactable field never gains focus.
  if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the selection changes: if deselecting leads back here through OnDeselect, the
  // guard above returns and OnEndEdit is not raised twice.
  focused_ = false;
  EventSystem& events = CanvasSystem::Current().Events();
  if (events.SelectedGameObject() == GetGameObject()) events.SetSelectedGameObject(nullptr);
  onEndEdit_.Invoke(text_);
}

bool InputField::InsertText(std::string_view typed) {
  if (!focused_) return false;
  // Edits a copy, so a whole typed run raises OnValueChanged at most once.
  std::string text = text_;
  std::size_t units = Utf16::Length(text);
  for (std::size_t offset = 0; offset < typed.size();) {
    std::size_t length = 0;
    const char32_t c = Utf8::Next(typed, offset, length);
    offset += length;
    if (c == U'\n' || c == U'\r') {
      // Stored before editing ends so that OnEndEdit receives the characters typed ahead of the
      // break. Whatever follows the break is discarded.
      Assign(std::move(text));
      DeactivateInputField();
      return true;
    }
    const std::size_t next = units + Utf16::UnitsOf(c);
    // Skips this character but goes on, since a shorter one may still fit: with limit 5 and
    // "abcd", an emoji of 2 units is dropped and a following "x" is kept.
    if (characterLimit_ > 0 && next > static_cast<std::size_t>(characterLimit_)) continue;
    Utf8::Append(text, c);
    units = next;
  }
  Assign(std::move(text));
  return true;
}

bool InputField::Backspace() {
  // On an empty text the result is still true while editing; false means only that the field has
  // no focus.
  if (!focused_ || text_.empty()) return focused_;
  // Decoded to code points so that a character of several UTF-8 bytes is removed whole.
  std::u32string chars = Utf8::Decode(text_);
  chars.pop_back();
  Assign(Utf8::Encode(chars));
  return true;
}

// Loading writes the fields directly, so the limit is applied here, without raising
// OnValueChanged.
void InputField::OnFieldsLoaded() {
  if (characterLimit_ < 0) characterLimit_ = 0;
  text_ = Limited(text_);
  UpdateLabel();
}

void InputField::OnSelect() { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
  // If a typed line break has already ended editing, focused_ is false and the key does nothing
  // more.
  if (focused_ && Engine::Current().Input().GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent_.Get()) label->SetText(text_);
  if (Graphic* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty());
}

void InputField::Describe(FieldVisitor& visitor) {
  Selectable::Describe(visitor);
  visitor.Field("text", text_);
  visitor.Field("characterLimit", characterLimit_);
  visitor.Field("textComponent", textComponent_);
  visitor.Field("placeholder", placeholder_);
  visitor.Field("onValueChanged", onValueChanged_.PersistentCalls());
  visitor.Field("onEndEdit", onEndEdit_.PersistentCalls());
}

}  // namespace engine
