/*
 * Turns floats into display text by rounding to whole hundredths first and splitting that integer
 * afterwards, so a carry reaches the integer digits: 9.999 becomes 1000 and prints as 10.00.
 */
#include "race/records/RecordFormat.h"

#include <fmt/format.h>
#include <cmath>
#include <cstdint>

namespace {
/// |value| in hundredths, rounded half away from zero.
std::int64_t Hundredths(float value) { return std::llround(std::fabs(static_cast<double>(value)) * 100.0); }
}  // namespace

std::string RecordFormat::TwoDigits(float value) {
  const std::int64_t h = Hundredths(value);
  // -0.004 rounds to 0 hundredths and so prints without a sign.
  const std::string sign = value < 0.0f && h != 0 ? "-" : "";
  return fmt::format("{}{:02}.{:02}", sign, h / 100, h % 100);
}

std::string RecordFormat::Optional(float value) {
  const std::int64_t h = Hundredths(value);
  if (h == 0) return "";
  std::string text = value < 0.0f ? "-" : "";
  if (h / 100 != 0) text += fmt::format("{}", h / 100);
  const std::int64_t fraction = h % 100;
  if (fraction == 0) return text;
  // 12.5 leaves 50 and gives .5, while 12.05 leaves 5 and needs the padding to give .05.
  text += fraction % 10 == 0 ? fmt::format(".{}", fraction / 10) : fmt::format(".{:02}", fraction);
  return text;
}
