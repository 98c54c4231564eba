#pragma once

#include "core/events/IStatefulEvent.h"
#include "core/numbers/BigNumber.h"
#include "ui/utils/TimeSpan.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

namespace Corvane::Core {
class ILocalizationManager;
}

namespace Corvane::Utils::UI {
/// Display texts of time spans and multipliers, and a text bound to a big-number value. Numbers use "." as the
/// decimal separator; two-digit fields print at least two digits and a minus sign for negative parts ("-01").
class UIExtentions {
 public:
  /// The countdown text: "01d05h" from one day on, "HH:MM:SS" from one hour on, otherwise "MM:SS". Parts of a second
  /// are dropped.
  static std::string ToTimerString(TimeSpan timeLeft);
  /// The same for a span of that many seconds, rounded to the nearest millisecond.
  static std::string ToTimerString(float seconds);
  static std::string ToTimerString(std::int64_t seconds);

  /// The largest whole unit as the localised "#days", "#hours", "#minutes" or "#seconds" text, with the count of
  /// that unit's part of the span as the single format argument.
  static std::string ToDurationString(TimeSpan time, Core::ILocalizationManager& localization);
  static std::string ToDurationString(float seconds, Core::ILocalizationManager& localization);
  /// Goes through single precision, as the float form.
  static std::string ToDurationString(std::int64_t seconds, Core::ILocalizationManager& localization);

  /// `ToDurationString` followed by a blank and the "#ago" text.
  static std::string ToTimeAgoString(TimeSpan time, Core::ILocalizationManager& localization);

  /// Empty for 0; otherwise "x " and the number, with one decimal place when it has a fractional part ("x 1.5") and
  /// none when whole ("x 2").
  static std::string ToMultiplierString(float multiplier);
  static std::string ToMultiplierString(int multiplier);
  static std::string ToMultiplierString(std::int64_t multiplier);

  /// Writes the value's display text to `text` now and on every later change of the value. The subscription lasts
  /// as long as the event; once the text is destroyed, changes are no longer written.
  static void SubscribeToEvent(engine::Text* text, Core::IStatefulEvent<Core::BigNumber>& statefulEvent);
};
}  // namespace Corvane::Utils::UI
