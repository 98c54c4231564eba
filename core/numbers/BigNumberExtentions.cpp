/*
 * Turns big integers into short display texts, packs them into 32-bit codes and scales them by
 * fractional factors. The three display methods share one path: look in their own cache, otherwise
 * strip the sign, cut the decimal digits into a leading group and a fraction, add a suffix and
 * store the text. Scaling avoids floating point for large values by turning the factor into a
 * whole number of `precision` steps, multiplying first and dividing last. Powers build on that
 * scaling once they outgrow a float.
 */
#include "core/numbers/BigNumberExtentions.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace Corvane::Core {
namespace {
// A display cache keeps at most this many texts; when full it starts over, so a long run that shows ever new
// values does not grow without bound.
constexpr std::size_t kCacheLimit = 4096;
// Only the room reserved at the start; a cache still grows up to kCacheLimit.
constexpr std::size_t kCacheRoom = 100;

template <class Map>
class DisplayCache {
 public:
  DisplayCache() { texts.reserve(kCacheRoom); }

  // The pointer lasts until the cache is next emptied, so callers copy the text at once.
  const std::string* Find(const typename Map::key_type& key) const {
    auto found = texts.find(key);
    return found == texts.end() ? nullptr : &found->second;
  }

  const std::string& Add(typename Map::key_type key, std::string text) {
    // Emptying comes before the insert, so the returned reference points at a live entry. With
    // 4096 texts held, the next Add leaves just the new one.
    if (texts.size() >= kCacheLimit) texts.clear();
    return texts.insert_or_assign(std::move(key), std::move(text)).first->second;
  }

  void Clear() { texts.clear(); }

 private:
  Map texts;
};

// The digit count belongs to the key because one value has several texts: 12345 is "12,3K" with 1
// digit and "12,345K" with 3.
struct FracturedKey {
  BigInteger value;
  std::int32_t symbols = 0;
  bool operator==(const FracturedKey&) const = default;
};

struct FracturedKeyHash {
  std::size_t operator()(const FracturedKey& key) const {
    return std::hash<BigInteger>{}(key.value) * 31u + static_cast<std::size_t>(key.symbols);
  }
};

using ValueMap = std::unordered_map<BigInteger, std::string>;
using FracturedMap = std::unordered_map<FracturedKey, std::string, FracturedKeyHash>;

DisplayCache<ValueMap>& PrettyCache() {
  static DisplayCache<ValueMap> cache;
  return cache;
}

DisplayCache<FracturedMap>& PrettyFracturedCache() {
  static DisplayCache<FracturedMap> cache;
  return cache;
}

// Kept apart from PrettyCache although the key type is the same, since the texts differ: 1000 is
// "1,0K" here and "1K" there.
DisplayCache<ValueMap>& FracturedPrettyCache() {
  static DisplayCache<ValueMap> cache;
  return cache;
}

// The number of three-digit groups of a text of `length` digits, counted in 32-bit floats.
std::int32_t GroupCount(std::size_t length) {
  // Seven digits give 7 / 3 = 2.33, rounded up to 3 groups, hence "M".
  return static_cast<std::int32_t>(std::ceil(static_cast<float>(length) / 3.0f));
}

std::size_t LeadLength(std::size_t length) {
  // A full group leads when the length divides by 3: six digits lead with 3, seven with 1.
  const std::size_t rest = length % 3;
  return rest == 0 ? 3 : rest;
}

bool AllZeros(std::string_view digits) { return digits.find_first_not_of('0') == std::string_view::npos; }

// The display text of a non-negative value. `fraction` digits follow the comma; with `keepZeros` they are
// shown also when all are 0.
std::string Format(const std::string& digits, std::size_t fraction, bool keepZeros) {
  const std::size_t length = digits.size();
  if (length <= 3) return digits;
  const std::size_t lead = LeadLength(length);
  // Callers here ask for at most 3 digits, which always fit: four digits lead with 1 and leave 3.
  if (lead + fraction > length) throw std::out_of_range("More digits after the comma than the number has");
  const std::string_view after = std::string_view(digits).substr(lead, fraction);
  std::string text = digits.substr(0, lead);
  // The fraction is dropped only when all its digits are 0, never trimmed: with two digits 1005
  // gives "1K", 1050 "1,05K" and 1500 "1,50K".
  if (keepZeros || !AllZeros(after)) {
    text += ',';
    text += after;
  }
  text += BigNumberExtentions::GetStringModifier(GroupCount(length));
  return text;
}

std::string FormatSigned(const BigInteger& value, std::size_t fraction, bool keepZeros) {
  // The sign comes off first because Format groups by text length, and a "-" would count as a
  // digit.
  if (value < 0) return "-" + Format(ToDecimalString(-value), fraction, keepZeros);
  return Format(ToDecimalString(value), fraction, keepZeros);
}

std::optional<std::int32_t> ReadInt32(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}
}  // namespace

std::string BigNumberExtentions::ToPrettyString(const BigInteger& value) {
  auto& cache = PrettyCache();
  if (const std::string* text = cache.Find(value)) return *text;
  return cache.Add(value, FormatSigned(value, 2, false));
}

std::string BigNumberExtentions::ToPrettyFracturedString(const BigInteger& value, std::int32_t symbolsAfterComa) {
  // Checked before the cache and before the cast to an unsigned size, which would turn a negative
  // count into a huge one.
  if (symbolsAfterComa < 1 || symbolsAfterComa > 3)
    throw std::out_of_range("The digits after the comma must be 1 to 3");
  auto& cache = PrettyFracturedCache();
  FracturedKey key{value, symbolsAfterComa};
  if (const std::string* text = cache.Find(key)) return *text;
  return cache.Add(std::move(key), FormatSigned(value, static_cast<std::size_t>(symbolsAfterComa), false));
}

std::string BigNumberExtentions::ToFracturedPrettyString(const BigInteger& value) {
  auto& cache = FracturedPrettyCache();
  if (const std::string* text = cache.Find(value)) return *text;
  return cache.Add(value, FormatSigned(value, 1, true));
}

std::string BigNumberExtentions::GetStringModifier(std::int32_t numberOfThousands) {
  switch (numberOfThousands) {
    case 2:
      return "K";
    case 3:
      return "M";
    case 4:
      return "B";
    case 5:
      return "T";
    default:
      break;
  }
  // Format passes at least 2, as four digits already make two groups. Group 6 is step 1, "ab";
  // group 31 is step 26, "ba". Both letters stay within a to z up to step 675.
  const std::int32_t step = numberOfThousands - 5;
  std::string modifier;
  modifier += static_cast<char>('a' + step / 26);
  modifier += static_cast<char>('a' + step % 26);
  return modifier;
}

std::int32_t BigNumberExtentions::ToCompressedInt(const BigInteger& value, std::int32_t presicionDigitsCount) {
  if (presicionDigitsCount < 0) throw std::out_of_range("The precision digit count must not be negative");
  const std::string digits = ToDecimalString(value);
  const auto precision = static_cast<std::size_t>(presicionDigitsCount);
  if (digits.size() < precision) return ToInt32(value).value_or(0);
  // A value with exactly `precision` digits gets the prefix 0, which vanishes on reading: with 3
  // digits, 123 becomes "0123" and then 123.
  const std::string code = std::to_string(digits.size() - precision) + digits.substr(0, precision);
  // High precision leaves little room for the prefix: with 9 digits, a 12-digit value makes a
  // ten-digit code starting with 3, which exceeds int32 and gives 0.
  return ReadInt32(code).value_or(0);
}

std::string BigNumberExtentions::DuplicateSymbol(char symbol, std::int32_t numberOfTimes) {
  if (numberOfTimes <= 0) return {};
  return std::string(static_cast<std::size_t>(numberOfTimes), symbol);
}

BigInteger BigNumberExtentions::MultiplyByFloat(const BigInteger& bigInt, float value, std::int32_t precision) {
  if (value == 0.0f) return 0;
  if (bigInt < 1000) {
    const auto small = static_cast<float>(bigInt.convert_to<std::int32_t>());
    const float product = small * value;
    // Rounding up below 10 lets small counts grow under small factors: 1 times 1.1 gives 2, while
    // 15 times 1.1 gives 16.
    return TruncateToBigInteger(bigInt < 10 ? std::ceil(product) : std::floor(product));
  }
  const float scaled = static_cast<float>(precision) * value;
  // Multiplying before dividing keeps the fraction's effect: 12345 times 1.5 at precision 1000 is
  // 12345 * 1500 / 1000 = 18517. A factor smaller than one step gives 0, and `precision` must not
  // be 0.
  return bigInt * TruncateToInt32(scaled) / precision;
}

BigInteger BigNumberExtentions::DivideByFloat(const BigInteger& bigInt, float value, std::int32_t precision) {
  const float scaled = static_cast<float>(precision) * value;
  BigInteger divisor = TruncateToBigInteger(scaled);
  // A divisor of 0 or below one step counts as one step, which avoids a division by zero: 500
  // divided by 0 at precision 100 gives 50000.
  if (divisor == 0) divisor = 1;
  return bigInt * precision / divisor;
}

BigInteger BigNumberExtentions::MultiplyByDouble(const BigInteger& bigInt, double value, std::int32_t precision) {
  if (value == 0.0) return 0;
  // There is no special rounding for small values, unlike MultiplyByFloat: 1 times 1.1 at
  // precision 1000 stays 1.
  return bigInt * TruncateToInt32(static_cast<double>(precision) * value) / precision;
}

BigInteger BigNumberExtentions::BigNumberPow(float number, std::int64_t power) {
  if (power == 0) return 1;
  float product = number;
  for (std::int64_t step = 1; step < power; ++step) {
    // At this point `product` is `number` to the power `step`. For 2 to the power 12 the switch
    // comes at step 10 with 1024, and the two remaining steps give 4096.
    if (product > 1000.0f) {
      BigInteger big = TruncateToBigInteger(product);
      // The inner loop goes on with the same counter, so no factor is applied twice or skipped.
      // Any fraction was already cut off at the switch.
      for (; step < power; ++step) big = MultiplyByFloat(big, number, 1000);
      return big;
    }
    product *= number;
  }
  return TruncateToBigInteger(product);
}

// Each display cache is a separate static, so a new one must be added here too.
void BigNumberExtentions::ClearCachesForTests() {
  PrettyCache().Clear();
  PrettyFracturedCache().Clear();
  FracturedPrettyCache().Clear();
}
}  // namespace Corvane::Core
