#pragma once

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvane::Core {
/// An arbitrary-size signed integer.
using BigInteger = boost::multiprecision::cpp_int;

/// Reads a decimal integer: optional white space, an optional sign, at least one digit, optional white space.
/// Leading zeros are decimal ("0123" is 123). Anything else gives nothing.
std::optional<BigInteger> ParseBigInteger(std::string_view text);

/// The plain decimal text: digits without grouping, "-" before a negative value.
std::string ToDecimalString(const BigInteger& value);

/// The value as a 32-bit integer when it fits.
std::optional<std::int32_t> ToInt32(const BigInteger& value);

/// A float truncated toward zero to an integer; NaN and infinities are an error (std::overflow_error).
BigInteger TruncateToBigInteger(double value);

/// A float truncated toward zero to a 32-bit integer, as the processor's conversion does: NaN and values out of
/// range give the lowest int32.
std::int32_t TruncateToInt32(double value);

/// The nearest 32-bit float, through the nearest double.
float ToFloat(const BigInteger& value);
}  // namespace Corvane::Core
