/*
 * Turns command-line texts into numbers and refuses anything that is not entirely a number in
 * range. Each parser trims or checks the front of the text, hands the rest to ReadWhole, then
 * tests the limits. The result goes into a local first, so the caller's value changes only on
 * success. A refusal builds its message from the text as given, through Quoted.
 */
#include "app/common/CommandLineNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

namespace leaprun_app {

namespace {

/// The given text as it is quoted in a message: control characters and very long texts are cut.
std::string Quoted(std::string_view text) {
  constexpr size_t longest = 40;
  std::string shown;
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
  // be shown as '?'.
  for (char c : text.substr(0, longest)) shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  if (text.size() > longest) shown += "...";
  return "\"" + shown + "\"";
}

template <typename Number>
bool ReadWhole(std::string_view text, Number& value) {
  if (text.empty()) return false;
  // from_chars stops at the first character it cannot use, so "12x" reads 12 with `end` at the "x"
  // and is refused. A number too large for the type sets `failure` instead of being clamped.
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  return failure == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ParseWholeNumber(std::string_view option, std::string_view text, std::int64_t min, std::int64_t max,
                      std::int64_t& value, std::string& error) {
  std::int64_t read = 0;
  // from_chars takes no leading "+"; a plain sign is the only prefix allowed.
  const std::string_view digits = !text.empty() && text.front() == '+' ? text.substr(1) : text;
  if (digits.empty() || digits.front() == '+' || !ReadWhole(digits, read) || read < min || read > max) {
    error = fmt::format("{}: {} is not a whole number from {} to {}", option, Quoted(text), min, max);
    return false;
  }
  value = read;
  return true;
}

bool ParseUnsignedNumber(std::string_view option, std::string_view text, std::uint64_t& value, std::string& error) {
  std::uint64_t read = 0;
  if (text.empty() || text.front() < '0' || text.front() > '9' || !ReadWhole(text, read)) {
    error = fmt::format("{}: {} is not a whole number from 0 to {}", option, Quoted(text), UINT64_MAX);
    return false;
  }
  value = read;
  return true;
}

bool ParseDecimalNumber(std::string_view option, std::string_view text, double min, double max, float& value,
                        std::string& error) {
  double read = 0.0;
  // from_chars reads "nan" and "inf" too, and takes no leading "+".
  const std::string_view number = !text.empty() && text.front() == '+' ? text.substr(1) : text;
  // The first character keeps out "nan" and "inf"; "-inf" gets past it and is refused by isfinite
  // below.
  const bool numeric = !number.empty() && (number.front() == '-' || number.front() == '.' ||
                                           (number.front() >= '0' && number.front() <= '9'));
  if (!numeric || !ReadWhole(number, read) || !std::isfinite(read) || read < min || read > max) {
    error = fmt::format("{}: {} is not a number from {} to {}", option, Quoted(text), min, max);
    return false;
  }
  value = static_cast<float>(read);
  return true;
}

}  // namespace leaprun_app
