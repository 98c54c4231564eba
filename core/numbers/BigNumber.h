#pragma once

#include "core/numbers/BigInteger.h"
#include "engine/json/JsonField.h"

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Corvane::Core {
/// A count of any size, stored as its decimal text (`stringValue`, the serialised field) and parsed on first use.
/// Once parsed, the parsed value wins; the text is brought up to date only by OnBeforeSerialize.
/// Main thread only.
class BigNumber {
 public:
  /// The value 0, without a text.
  BigNumber() = default;

  /// Parses `numberString` as a decimal integer (white space around it and a sign allowed; leading zeros are
  /// decimal). An empty text counts as "0". A text that does not parse logs "Cannot parse big int <text>" and
  /// gives 0 with the text "0".
  BigNumber(std::string_view numberString);  // NOLINT(google-explicit-constructor): numbers convert from text
  BigNumber(const char* numberString) : BigNumber(std::string_view(numberString ? numberString : "")) {}  // NOLINT
  BigNumber(const std::string& numberString) : BigNumber(std::string_view(numberString)) {}               // NOLINT

  BigNumber(BigInteger number);     // NOLINT(google-explicit-constructor)
  BigNumber(std::int32_t number);   // NOLINT(google-explicit-constructor)
  BigNumber(std::uint32_t number);  // NOLINT(google-explicit-constructor)

  /// The parsed value. A missing or empty text reads as 0 (and becomes "0"); a text that does not parse logs
  /// "Cannot parse big int <text>" once and reads as 0.
  const BigInteger& Value() const;
  /// Replaces the value; the text is left as it was until the next OnBeforeSerialize.
  void SetValue(const BigInteger& value);

  /// The stored text, possibly stale or empty (see the class comment).
  const std::string& StringValue() const { return stringValue; }

  /// A copy of this number whose value is the result; division truncates toward zero, and by zero is an error.
  template <class Number>
  requires(std::is_convertible_v<Number, BigInteger> &&
           !std::is_same_v<std::remove_cvref_t<Number>, BigNumber>) friend BigNumber
  operator+(const BigNumber& left, const Number& right) {
    return left.WithValue(left.Value() + BigInteger(right));
  }
  template <class Number>
  requires(std::is_convertible_v<Number, BigInteger> &&
           !std::is_same_v<std::remove_cvref_t<Number>, BigNumber>) friend BigNumber
  operator-(const BigNumber& left, const Number& right) {
    return left.WithValue(left.Value() - BigInteger(right));
  }
  template <class Number>
  requires(std::is_convertible_v<Number, BigInteger> &&
           !std::is_same_v<std::remove_cvref_t<Number>, BigNumber>) friend BigNumber
  operator*(const BigNumber& left, const Number& right) {
    return left.WithValue(left.Value() * BigInteger(right));
  }
  template <class Number>
  requires(std::is_convertible_v<Number, BigInteger> &&
           !std::is_same_v<std::remove_cvref_t<Number>, BigNumber>) friend BigNumber
  operator/(const BigNumber& left, const Number& right) {
    return left.WithValue(left.Value() / BigInteger(right));
  }

  /// A new number made from the sum of the two values.
  friend BigNumber operator+(const BigNumber& left, const BigNumber& right) {
    return BigNumber(BigInteger(left.Value() + right.Value()));
  }

  friend bool operator==(const BigNumber& left, const BigNumber& right) { return left.Value() == right.Value(); }
  friend std::strong_ordering operator<=>(const BigNumber& left, const BigNumber& right) {
    const BigInteger& a = left.Value();
    const BigInteger& b = right.Value();
    if (a < b) return std::strong_ordering::less;
    if (b < a) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
  }

  bool Equals(const BigNumber& other) const { return *this == other; }
  /// The value's hash plus 1101458105, wrapping at 32 bits.
  std::int32_t GetHashCode() const;
  /// The display form (BigNumberExtentions::ToPrettyString).
  std::string ToString() const;

  /// Writes the parsed value, if any, into the text.
  void OnBeforeSerialize();
  /// Parses the text just read; a text that does not parse gives 0 silently.
  void OnAfterDeserialize();

  /// Decodes BigNumberExtentions::ToCompressedInt: below 10^digits the code itself, otherwise the last `digits`
  /// digits times ten to the power of the digits before them. The first digits of the original come back,
  /// zeros after them.
  static BigInteger FromCompressedInt(std::int32_t comressedInt, std::int32_t presicionDigitsCount);

  /// The compressed code of this value: BigNumberExtentions::ToCompressedInt, so that FromCompressedInt
  /// decodes it.
  std::int32_t ConvertToCompressedInt(std::int32_t presicionDigitsCount) const;

 private:
  friend struct engine::JsonField<BigNumber>;

  BigNumber WithValue(const BigInteger& value) const {
    BigNumber copy = *this;
    copy.SetValue(value);
    return copy;
  }

  mutable std::string stringValue;
  mutable std::optional<BigInteger> bigValue;
};
}  // namespace Corvane::Core

/// A BigNumber field is written as the object {"stringValue": "<decimal text>"}, the value brought up to date first;
/// reading parses the text (0, silently, when it does not parse). A null or a missing member keeps the value.
template <>
struct engine::JsonField<Corvane::Core::BigNumber> {
  static void Write(const Corvane::Core::BigNumber& value, Json& out) {
    Corvane::Core::BigNumber current = value;
    current.OnBeforeSerialize();
    out = Json::object();
    out["stringValue"] = current.stringValue;
  }

  static void Check(const Json& in, JsonPath& path) {
    if (in.is_null()) return;
    if (!in.is_object()) path.Fail("an object", in);
    const auto member = in.find("stringValue");
    if (member == in.end()) return;
    path.PushMember("stringValue");
    JsonField<std::string>::Check(*member, path);
    path.Pop();
  }

  static void Read(const Json& in, Corvane::Core::BigNumber& value) {
    if (in.is_null()) return;
    const auto member = in.find("stringValue");
    if (member == in.end()) return;
    JsonField<std::string>::Read(*member, value.stringValue);
    value.OnAfterDeserialize();
  }
};
