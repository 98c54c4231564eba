#pragma once

#include "engine/canvas/Button.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::Windows {
/// An attention icon on a button that comes back `durationHours` after the last click. The time of the last click
/// is kept in the key-value store under the object's path in its scene (so two buttons of the same name keep apart)
/// followed by "_reminder"; it is tested once, when the component first runs.
class ClickReminder : public engine::Behaviour {
  ENGINE_TYPE(ClickReminder)

 public:
  /// Binds the button and shows the icon when no click is stored, the stored time is unreadable, or more than
  /// `durationHours` have passed since it.
  void Start() override;
  /// Hides the icon and stores the current UTC time, saving the store at once.
  void OnClick();

  /// The key-value store key of this reminder.
  std::string Key() const;

  /// The stored text of a UTC time, in seconds since 1970 ("2026-12-27T04:06:27Z").
  static std::string FormatUtc(std::int64_t unixTime);
  /// The time a stored text names, or nothing when it is not one.
  static std::optional<std::int64_t> ParseUtc(std::string_view text);

  void SetButton(engine::Button* value) { button = value; }
  void SetDurationHours(int hours) { durationHours = hours; }
  void SetReminderIcon(engine::GameObject* icon) { reminderIcon = icon; }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  engine::ObjectRef<engine::Button> button;
  int durationHours = 24;
  engine::ObjectRef<engine::GameObject> reminderIcon;
};
}  // namespace Corvane::Windows
