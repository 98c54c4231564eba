/*
 * Converts big integers from and to decimal text, 32-bit integers and floating point. The
 * conversions differ in how they treat what does not fit: parsing and ToInt32 give nothing,
 * TruncateToBigInteger throws, and TruncateToInt32 returns one fixed value.
 */
#include "core/numbers/BigInteger.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Corvane::Core {
namespace {
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

std::optional<BigInteger> ParseBigInteger(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsWhiteSpace(text[begin])) ++begin;
  while (end > begin && IsWhiteSpace(text[end - 1])) --end;
  bool negative = false;
  if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
    negative = text[begin] == '-';
    ++begin;
  }
  // Empty text, white space alone and a lone sign all end here.
  if (begin == end) return std::nullopt;
  // Each character is checked first because the library's constructor throws on malformed text and
  // accepts prefixes such as "0x". A second sign or an inner space also fails here.
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  // The library's own reader takes a leading 0 for octal, so the digits reach it without leading zeros.
  while (begin + 1 < end && text[begin] == '0') ++begin;
  BigInteger value(std::string(text.substr(begin, end - begin)));
  if (negative) value = -value;
  return value;
}

std::string ToDecimalString(const BigInteger& value) { return value.str(); }

std::optional<std::int32_t> ToInt32(const BigInteger& value) {
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return value.convert_to<std::int32_t>();
}

BigInteger TruncateToBigInteger(double value) {
  if (!std::isfinite(value)) throw std::overflow_error("Cannot convert a non-finite number to an integer");
  return BigInteger(std::trunc(value));
}

std::int32_t TruncateToInt32(double value) {
  // The limits apply to the value before truncation: -2147483648.9 still becomes -2147483648, and
  // 2147483647.9 becomes 2147483647. Outside them the cast below would be undefined behaviour.
  if (std::isnan(value) || value <= -2147483649.0 || value >= 2147483648.0)
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

float ToFloat(const BigInteger& value) { return static_cast<float>(value.convert_to<double>()); }
}  // namespace Corvane::Core
