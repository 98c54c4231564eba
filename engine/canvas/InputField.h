#pragma once

#include <string>
#include <string_view>

#include "engine/canvas/Selectable.h"
#include "engine/canvas/UiEvent.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class Graphic;
class Text;

/// A single-line text entry. Selecting it (a press) starts editing; deselecting it (a press elsewhere), the Return
/// key, a typed line break or disabling ends editing and raises OnEndEdit with the text. The character limit counts
/// UTF-16 code units (0: none) and applies to typed and assigned text alike; a character that does not fit whole is
/// dropped. The text component shows the text; the placeholder shows while the text is empty.
class InputField final : public Selectable {
  ENGINE_TYPE(InputField)

  const std::string& GetText() const { return text_; }
  /// Cut to the limit; raises OnValueChanged when the text changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  int CharacterLimit() const { return characterLimit_; }
  /// Negative counts as 0. The current text is kept; the limit applies to what comes next.
  void SetCharacterLimit(int limit);

  Text* TextComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* text);
  Graphic* Placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* placeholder);

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  /// Types `typed` at the end of the text while editing: characters beyond the limit are dropped, a line break ends
  /// editing. Returns false when the field is not being edited.
  bool InsertText(std::string_view typed);
  /// Removes the last character while editing.
  bool Backspace();

  UiEvent<std::string>& OnValueChanged() { return onValueChanged_; }
  UiEvent<std::string>& OnEndEdit() { return onEndEdit_; }

  void Describe(FieldVisitor& visitor) override;
  void OnFieldsLoaded() override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnEnable() override { UpdateLabel(); }
  void OnDisable() override;
  void Update() override;

 private:
  std::string Limited(std::string_view text) const;
  /// Sets the text as given (typing has applied the limit already) and raises OnValueChanged when it changed.
  void Assign(std::string text);
  void UpdateLabel();

  std::string text_;
  int characterLimit_ = 0;
  bool focused_ = false;
  ObjectRef<Text> textComponent_;
  ObjectRef<Graphic> placeholder_;
  UiEvent<std::string> onValueChanged_;
  UiEvent<std::string> onEndEdit_;
};

}  // namespace engine
