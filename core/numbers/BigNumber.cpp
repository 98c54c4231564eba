/*
 * Keeps a number in two forms, decimal text and parsed value, and converts between them only when
 * needed. Reading the value parses the text once and holds the result; changing the value leaves
 * the text behind until serialisation writes it. Arithmetic, comparison and hashing all go through
 * the parsed value. Packing into a 32-bit code and display are handed to BigNumberExtentions,
 * while unpacking is done here.
 */
#include "core/numbers/BigNumber.h"

#include "core/numbers/BigNumberExtentions.h"
#include "engine/diagnostics/Log.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <utility>

namespace Corvane::Core {
namespace {
// A code can name exponents of up to seven digits, whose powers would take minutes to build. Far beyond any
// real count, a corrupt or hostile code decodes to one ceiling value instead, which keeps larger codes from
// decoding smaller.
constexpr std::int32_t kMaxDecodedExponent = 1000;

// Gives 0 for an empty text, for one with other characters after the number and for one that
// overflows int32.
std::int32_t ReadDigits(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return 0;
  return value;
}
}  // namespace

BigNumber::BigNumber(std::string_view numberString) {
  if (numberString.empty()) {
    stringValue = "0";
    bigValue = BigInteger(0);
    return;
  }
  if (auto parsed = ParseBigInteger(numberString)) {
    // The text is kept as written: "007" stays so until OnBeforeSerialize turns it into "7".
    stringValue = std::string(numberString);
    bigValue = std::move(*parsed);
    return;
  }
  engine::Log::Error(std::string("Cannot parse big int ") + std::string(numberString));
  stringValue = "0";
  bigValue = BigInteger(0);
}

// The numeric constructors leave the text empty, so StringValue() has nothing to show before
// OnBeforeSerialize.
BigNumber::BigNumber(BigInteger number) : bigValue(std::move(number)) {}

BigNumber::BigNumber(std::int32_t number) : bigValue(BigInteger(number)) {}

BigNumber::BigNumber(std::uint32_t number) : bigValue(BigInteger(number)) {}

const BigInteger& BigNumber::Value() const {
  if (bigValue) return *bigValue;
  if (stringValue.empty()) {
    stringValue = "0";
    bigValue = BigInteger(0);
    return *bigValue;
  }
  if (auto parsed = ParseBigInteger(stringValue)) {
    bigValue = std::move(*parsed);
  } else {
    engine::Log::Error("Cannot parse big int " + stringValue);
    // The bad text stays in place, but holding a 0 makes later calls return early, which is why
    // the error is logged once.
    bigValue = BigInteger(0);
  }
  return *bigValue;
}

void BigNumber::SetValue(const BigInteger& value) {
  if (bigValue && *bigValue == value) return;
  bigValue = value;
}

std::int32_t BigNumber::GetHashCode() const {
  // Hashing the value and not the text keeps numbers that compare equal, such as "007" and "7", on
  // the same hash. The sum is unsigned because signed overflow would be undefined.
  const auto hash = static_cast<std::uint32_t>(std::hash<BigInteger>{}(Value()));
  return static_cast<std::int32_t>(hash + 1101458105u);
}

std::string BigNumber::ToString() const { return BigNumberExtentions::ToPrettyString(Value()); }

void BigNumber::OnBeforeSerialize() {
  if (bigValue) stringValue = ToDecimalString(*bigValue);
}

void BigNumber::OnAfterDeserialize() { bigValue = ParseBigInteger(stringValue).value_or(BigInteger(0)); }

// With 3 digits, 2123 is not below 1000, so it splits into exponent 2 and mantissa 123 and gives
// 12300. Codes below 1000, negative ones included, come back unchanged.
BigInteger BigNumber::FromCompressedInt(std::int32_t comressedInt, std::int32_t presicionDigitsCount) {
  const std::int32_t digits = std::max(presicionDigitsCount, 0);
  if (BigInteger(comressedInt) < boost::multiprecision::pow(BigInteger(10), static_cast<unsigned>(digits)))
    return comressedInt;
  const std::string text = std::to_string(comressedInt);
  const std::size_t split = text.size() > static_cast<std::size_t>(digits) ? text.size() - digits : 0;
  const std::int32_t exponent = ReadDigits(std::string_view(text).substr(0, split));
  const std::int32_t mantissa = ReadDigits(std::string_view(text).substr(split));
  if (exponent > kMaxDecodedExponent) {
    // With 3 digits the ceiling is 999 times 10^1000, equal to the largest value that exponent
    // 1000 can give, so no accepted code decodes above it.
    const BigInteger largestMantissa = boost::multiprecision::pow(BigInteger(10), static_cast<unsigned>(digits)) - 1;
    return largestMantissa * boost::multiprecision::pow(BigInteger(10), static_cast<unsigned>(kMaxDecodedExponent));
  }
  return BigInteger(mantissa) *
         boost::multiprecision::pow(BigInteger(10), static_cast<unsigned>(std::max(exponent, 0)));
}

std::int32_t BigNumber::ConvertToCompressedInt(std::int32_t presicionDigitsCount) const {
  return BigNumberExtentions::ToCompressedInt(Value(), presicionDigitsCount);
}
}  // namespace Corvane::Core
