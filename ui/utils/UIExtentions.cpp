/*
 * Turns time spans and multipliers into display text and keeps a label in step with a big-number
 * event. Inputs in seconds become a TimeSpan first, TimeSpanParts::Of splits it, and the size of
 * the whole span picks the layout or the localised unit. The integer multiplier forms go through
 * the float form, which prints through FixedPoint.
 */
#include "ui/utils/UIExtentions.h"

#include "core/interfaces/ILocalizationManager.h"
#include "engine/canvas/Text.h"
#include "engine/core/ObjectRef.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace Corvane::Utils::UI {
namespace {
/// The number format "00": at least two digits, a minus sign in front of negative numbers ("-01").
std::string TwoDigits(std::int64_t value) {
  // The sign is taken off first because the width of 2 would count it: -1 formatted directly gives
  // "-1", not "-01".
  const std::string digits = fmt::format("{:02}", value < 0 ? -value : value);
  return value < 0 ? "-" + digits : digits;
}

/// A single-precision number with `decimals` fixed decimal places. The number is first cut to seven significant
/// digits, as single-precision texts are, and then rounded to the places with halves away from zero.
std::string FixedPoint(float value, int decimals) {
  const bool negative = std::signbit(value);
  // Six places after the leading digit make seven significant digits: 1.25 gives "1.250000e+00",
  // so `digits` is "1250000" and the exponent 0. With one decimal, `keepCount` is 2, `kept` is
  // "12", and the 5 after it rounds the text up to "1.3".
  const std::string scientific = fmt::format("{:.6e}", std::fabs(static_cast<double>(value)));
  std::string digits;
  for (const char c : scientific.substr(0, scientific.find('e')))
    if (c != '.') digits += c;
  const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
  const int significant = static_cast<int>(digits.size());

  // `kept` holds the digits down to the last decimal place; the digit after them decides the rounding.
  const int keepCount = exponent + decimals + 1;
  std::string kept;
  bool roundUp = false;
  // Places beyond the seven digits are filled with zeros: 12345678 without decimals prints
  // "12345680".
  if (keepCount >= significant) {
    kept = digits + std::string(static_cast<std::size_t>(keepCount - significant), '0');
  } else if (keepCount >= 0) {
    kept = digits.substr(0, static_cast<std::size_t>(keepCount));
    roundUp = digits[static_cast<std::size_t>(keepCount)] >= '5';
  }
  // Nothing is kept when the number starts beyond the last place. The "0" gives the rounding a
  // digit to raise: 0.05 at one decimal becomes "1", is padded to "01" and prints "0.1".
  if (kept.empty()) kept = "0";
  if (roundUp) {
    int i = static_cast<int>(kept.size()) - 1;
    // The carry runs left through nines, and a new 1 goes in front when all are nines: 9.96 at one
    // decimal turns "99" into "100" and prints "10.0".
    for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) kept[static_cast<std::size_t>(i)] = '0';
    if (i < 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[static_cast<std::size_t>(i)];
  }
  if (static_cast<int>(kept.size()) < decimals + 1)
    kept.insert(0, static_cast<std::size_t>(decimals + 1) - kept.size(), '0');
  const std::size_t integerDigits = kept.size() - static_cast<std::size_t>(decimals);
  std::string text = kept.substr(0, integerDigits);
  if (decimals > 0) text += "." + kept.substr(integerDigits);
  // A value that rounds to zero loses its sign: -0.04 at one decimal prints "0.0".
  const bool isZero = kept.find_first_not_of('0') == std::string::npos;
  return negative && !isZero ? "-" + text : text;
}

int AsCount(std::int64_t part) { return static_cast<int>(part); }
}  // namespace

TimeSpan TimeSpanFromSeconds(double seconds) {
  const double milliseconds = seconds * 1000.0;
  // The cast truncates toward zero, so the half must point away from zero: -1.5 ms becomes -2.0,
  // then -2.
  const auto whole = static_cast<std::int64_t>(milliseconds >= 0 ? milliseconds + 0.5 : milliseconds - 0.5);
  return std::chrono::duration_cast<TimeSpan>(std::chrono::milliseconds(whole));
}

std::string UIExtentions::ToTimerString(TimeSpan timeLeft) {
  const TimeSpanParts parts = TimeSpanParts::Of(timeLeft);
  // The test uses the whole span because the hours part wraps at 24: 25 hours has days 1 and hours
  // 1, giving "01d01h".
  if (timeLeft >= std::chrono::hours(24)) return TwoDigits(parts.days) + "d" + TwoDigits(parts.hours) + "h";
  if (timeLeft >= std::chrono::hours(1))
    return TwoDigits(parts.hours) + ":" + TwoDigits(parts.minutes) + ":" + TwoDigits(parts.seconds);
  return TwoDigits(parts.minutes) + ":" + TwoDigits(parts.seconds);
}

std::string UIExtentions::ToTimerString(float seconds) { return ToTimerString(TimeSpanFromSeconds(seconds)); }

std::string UIExtentions::ToTimerString(std::int64_t seconds) {
  return ToTimerString(TimeSpan(std::chrono::seconds(seconds)));
}

std::string UIExtentions::ToDurationString(TimeSpan time, Core::ILocalizationManager& localization) {
  const TimeSpanParts parts = TimeSpanParts::Of(time);
  if (time >= std::chrono::hours(24)) return localization.GetText("#days", AsCount(parts.days));
  if (time >= std::chrono::hours(1)) return localization.GetText("#hours", parts.hours);
  if (time >= std::chrono::minutes(1)) return localization.GetText("#minutes", parts.minutes);
  return localization.GetText("#seconds", parts.seconds);
}

std::string UIExtentions::ToDurationString(float seconds, Core::ILocalizationManager& localization) {
  return ToDurationString(TimeSpanFromSeconds(seconds), localization);
}

std::string UIExtentions::ToDurationString(std::int64_t seconds, Core::ILocalizationManager& localization) {
  return ToDurationString(static_cast<float>(seconds), localization);
}

std::string UIExtentions::ToTimeAgoString(TimeSpan time, Core::ILocalizationManager& localization) {
  return ToDurationString(time, localization) + " " + localization.GetText("#ago");
}

std::string UIExtentions::ToMultiplierString(float multiplier) {
  if (multiplier == 0.0f) return {};
  // Wholeness is tested before rounding, so 1.04 still takes one decimal and prints "x 1.0".
  const bool whole = std::trunc(multiplier) == multiplier;
  return "x " + FixedPoint(multiplier, whole ? 0 : 1);
}

std::string UIExtentions::ToMultiplierString(int multiplier) {
  return ToMultiplierString(static_cast<float>(multiplier));
}

std::string UIExtentions::ToMultiplierString(std::int64_t multiplier) {
  return ToMultiplierString(static_cast<float>(multiplier));
}

void UIExtentions::SubscribeToEvent(engine::Text* text, Core::IStatefulEvent<Core::BigNumber>& statefulEvent) {
  if (text != nullptr) text->SetText(statefulEvent.Value().ToString());
  // The handler can outlive the label, so it holds an ObjectRef and checks it at each change
  // instead of keeping the raw pointer. A null `text` still subscribes, with a handler that writes
  // nothing.
  statefulEvent.OnValueChanged().Subscribe(
      [field = engine::ObjectRef<engine::Text>(text)](const Core::BigNumber& value) {
        if (engine::Text* target = field.Get()) target->SetText(value.ToString());
      });
}
}  // namespace Corvane::Utils::UI
