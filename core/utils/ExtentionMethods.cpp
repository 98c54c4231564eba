/*
 * Implements the helpers that are not templates, as functions without shared state. The big-number
 * ones scale by `precision` and divide as integers, so the fraction is cut off at that division.
 */
#include "core/utils/ExtentionMethods.h"

#include "engine/math/Mathf.h"
#include "engine/platform/Application.h"

#include <cmath>

namespace Corvane::Core {
bool ExtentionMethods::IsValid(float number) { return !std::isnan(number) && !std::isinf(number); }

float ExtentionMethods::Remap(float value, float from1, float to1, float from2, float to2) {
  return engine::Mathf::Remap(value, from1, to1, from2, to2);
}

float ExtentionMethods::Remap(std::int32_t value, float from1, float to1, float from2, float to2) {
  // The cast selects the float overload; integers beyond 2^24 may be rounded by it.
  return Remap(static_cast<float>(value), from1, to1, from2, to2);
}

engine::Color ExtentionMethods::SetAlpha(engine::Color color, float alpha) {
  color.a = alpha;
  return color;
}

void ExtentionMethods::CopyToClipboard(std::string_view text) { engine::Application::SetClipboardText(text); }

std::string ExtentionMethods::RemoveExtention(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  const std::size_t segmentStart = separator == std::string_view::npos ? 0 : separator + 1;
  const std::size_t dot = path.rfind('.');
  // A dot before the last segment belongs to a folder: "a.b/c" stays whole, while "a.b/c.txt"
  // becomes "a.b/c".
  if (dot == std::string_view::npos || dot < segmentStart || dot + 1 == path.size()) return std::string(path);
  return std::string(path.substr(0, dot));
}

float ExtentionMethods::DivideFloat(const BigInteger& a, const BigInteger& b, std::int32_t precision) {
  if (b == 0) return 0.0f;
  // Multiplying before dividing keeps the fraction: 1 / 3 with precision 100 gives 100 / 3 = 33,
  // then 0.33.
  return ToFloat(a * precision / b) / static_cast<float>(precision);
}

BigInteger ExtentionMethods::BigPow(float coefficient, const BigInteger& baseValue, std::int32_t exponent,
                                    std::int32_t precision) {
  if (exponent < 0) throw std::out_of_range("BigPow needs an exponent of 0 or more");
  const float scaled = coefficient * static_cast<float>(precision);
  const BigInteger c = TruncateToBigInteger(scaled);
  const auto power = static_cast<unsigned>(exponent);
  // The quotient is truncated before it meets the base: coefficient 1.5, precision 100 and
  // exponent 2 give 22500 / 10000 = 2, so a base of 10 returns 20.
  return baseValue * (boost::multiprecision::pow(c, power) / boost::multiprecision::pow(BigInteger(precision), power));
}
}  // namespace Corvane::Core
