#pragma once

#include "core/numbers/BigInteger.h"

#include <cstdint>
#include <string>

namespace Corvane::Core {
/// Display, compression and scaling of big integers. Main thread only: the display caches are not locked.
class BigNumberExtentions {
 public:
  /// The short display form: up to three digits as they are; longer values as the leading group of one to
  /// three digits, then "," and the next two digits (truncated, left out when both are 0), then the suffix
  /// of the number of three-digit groups: 1000 is "1K", 12345 "12,34K", 10^15 "1ab". A negative value is
  /// shown as "-" before the display form of its magnitude. Cached per value.
  static std::string ToPrettyString(const BigInteger& value);

  /// As ToPrettyString with `symbolsAfterComa` (1 to 3) digits after the comma; other counts are an error
  /// (std::out_of_range). Cached per value and count.
  static std::string ToPrettyFracturedString(const BigInteger& value, std::int32_t symbolsAfterComa);

  /// As ToPrettyString with always exactly one digit after the comma, 0 included: 1000 is "1,0K".
  static std::string ToFracturedPrettyString(const BigInteger& value);

  /// The suffix of `numberOfThousands` three-digit groups: 2 "K", 3 "M", 4 "B", 5 "T", then two lower-case
  /// letters starting at "ab" for 6.
  static std::string GetStringModifier(std::int32_t numberOfThousands);

  /// Packs a value into an order-keeping 32-bit code: below `presicionDigitsCount` digits the value itself,
  /// otherwise the digit count beyond the precision followed by the first `presicionDigitsCount` digits
  /// (0 when that does not fit an int32). With 3 digits: 12345 is 2123.
  static std::int32_t ToCompressedInt(const BigInteger& value, std::int32_t presicionDigitsCount);

  /// `symbol` repeated `numberOfTimes` times; empty for 0 or fewer.
  static std::string DuplicateSymbol(char symbol, std::int32_t numberOfTimes);

  /// `bigInt` × `value`: below 10 the ceiling and below 1000 the floor of the 32-bit float product; from 1000
  /// on in big integers, with the factor truncated to `precision` steps. 0 when `value` is 0.
  static BigInteger MultiplyByFloat(const BigInteger& bigInt, float value, std::int32_t precision);
  /// `bigInt` ÷ `value`, with the divisor truncated to `precision` steps (at least one step).
  static BigInteger DivideByFloat(const BigInteger& bigInt, float value, std::int32_t precision);
  /// `bigInt` × `value` in big integers, with the factor truncated to `precision` steps. 0 when `value` is 0.
  static BigInteger MultiplyByDouble(const BigInteger& bigInt, double value, std::int32_t precision);
  /// `number` to the power `power`: in 32-bit floats while the product stays at most 1000, then in big integers
  /// through MultiplyByFloat with precision 1000. 1 for power 0.
  static BigInteger BigNumberPow(float number, std::int64_t power);

  /// Empties the display caches. Tests only.
  static void ClearCachesForTests();
};
}  // namespace Corvane::Core
