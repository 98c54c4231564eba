/*
 * Checks big numbers in the forms they take outside arithmetic: short display text, compressed
 * integer codes, parsed and stored text, and JSON. Most tests walk a table of values and expected
 * results, and the expected figures define the rounding, which cuts digits off in nearly every
 * form. The formatting caches are static, so the fixture clears them before each test, and it
 * captures the log to tell reported failures from silent ones. A number keeps its value and its
 * text separately, and the text follows the value only when it is serialised.
 */
#include "core/numbers/BigNumber.h"
#include "core/numbers/BigNumberExtentions.h"

#include "engine/diagnostics/LogCapture.h"
#include "engine/json/JsonUtility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Corvane::Core;
using engine::LogLevel;

namespace {
BigInteger Pow10(unsigned exponent) { return boost::multiprecision::pow(BigInteger(10), exponent); }

class BigNumberTest : public ::testing::Test {
 protected:
  // Without this, a text cached by an earlier test could be returned and hide a formatting error.
  BigNumberTest() { BigNumberExtentions::ClearCachesForTests(); }
  engine::LogCapture logs;
};

// The pretty form shows up to two digits after the comma and drops them when both are zero: 1000
// gives "1K" but 1500 gives "1,50K". The fractured form shows exactly one digit from 1000 upwards,
// so 1000 gives "1,0K". Both cut and never round up: 999999 stays "999,99K" and does not become
// "1000K".
struct DisplayCase {
  BigInteger value;
  const char* pretty;
  const char* fractured;  // ToFracturedPrettyString
};
}  // namespace

TEST_F(BigNumberTest, DisplayForms) {
  const std::vector<DisplayCase> cases = {
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1K", "1,0K"},
      {1050, "1,05K", "1,0K"},
      {1500, "1,50K", "1,5K"},
      {1999, "1,99K", "1,9K"},
      {12345, "12,34K", "12,3K"},
      {100000, "100K", "100,0K"},
      {999999, "999,99K", "999,9K"},
      {1000000, "1M", "1,0M"},
      {123456789, "123,45M", "123,4M"},
      {Pow10(12), "1T", "1,0T"},
      {Pow10(15), "1ab", "1,0ab"},
      {Pow10(18), "1ac", "1,0ac"},
      {Pow10(90), "1ba", "1,0ba"},
      // Negative values show the magnitude's form after the sign.
      {-12, "-12", "-12"},
      {-123456, "-123,45K", "-123,4K"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BigNumberExtentions::ToPrettyString(c.value), c.pretty) << c.value;
    EXPECT_EQ(BigNumberExtentions::ToFracturedPrettyString(c.value), c.fractured) << c.value;
  }
  EXPECT_EQ(BigNumber(1500).ToString(), "1,50K");
}

// The same values go through the forms in mixed order, so a cache shared between forms would
// return the wrong text. The last three lines do the same for the digit count: 12345 with 1, 3 and
// again 1 digit must not pick up each other's result.
TEST_F(BigNumberTest, EachDisplayFormKeepsItsOwnCacheInEitherOrder) {
  EXPECT_EQ(BigNumberExtentions::ToPrettyString(1000), "1K");
  EXPECT_EQ(BigNumberExtentions::ToFracturedPrettyString(1000), "1,0K");
  EXPECT_EQ(BigNumberExtentions::ToPrettyFracturedString(1000, 3), "1K");
  EXPECT_EQ(BigNumberExtentions::ToFracturedPrettyString(2000), "2,0K");
  EXPECT_EQ(BigNumberExtentions::ToPrettyString(2000), "2K");
  EXPECT_EQ(BigNumberExtentions::ToPrettyFracturedString(12345, 1), "12,3K");
  EXPECT_EQ(BigNumberExtentions::ToPrettyFracturedString(12345, 3), "12,345K");
  EXPECT_EQ(BigNumberExtentions::ToPrettyFracturedString(12345, 1), "12,3K");
}

TEST_F(BigNumberTest, FracturedFormAcceptsOneToThreeDigits) {
  EXPECT_THROW(BigNumberExtentions::ToPrettyFracturedString(1234, 0), std::out_of_range);
  EXPECT_THROW(BigNumberExtentions::ToPrettyFracturedString(1234, 4), std::out_of_range);
  EXPECT_EQ(BigNumberExtentions::ToPrettyFracturedString(1234, 3), "1,234K");
}

// The argument counts groups of three digits, the leading one included. 1000 has two groups and
// takes "K"; 10 to the 15th has 16 digits, so six groups and "ab". The second letter runs on to
// "az" at 30, then the first one moves to "b" at 31.
TEST_F(BigNumberTest, SuffixesStartTwoLettersAtAb) {
  const std::vector<std::pair<int, const char*>> cases = {{2, "K"},  {3, "M"},   {4, "B"},   {5, "T"},  {6, "ab"},
                                                          {7, "ac"}, {30, "az"}, {31, "ba"}, {32, "bb"}};
  for (auto [groups, suffix] : cases) EXPECT_EQ(BigNumberExtentions::GetStringModifier(groups), suffix) << groups;
}

// A code is the number of dropped digits times 1000 plus the three leading digits. 12345 drops two
// and keeps 123, so the code is 2123, and decoding gives 123 times 100, which is 12300. The
// dropped digits are lost, so only values with zeros there come back unchanged.
TEST_F(BigNumberTest, CompressedCodesWithThreeDigits) {
  struct Case {
    BigInteger value;
    std::int32_t code;
    BigInteger decoded;
  };
  const std::vector<Case> cases = {
      {7, 7, 7},
      {999, 999, 999},
      {1000, 1100, 1000},
      {12345, 2123, 12300},
      {123456789, 6123, 123000000},
      {Pow10(12), 10100, Pow10(12)},
  };
  for (const auto& c : cases) {
    const std::int32_t code = BigNumberExtentions::ToCompressedInt(c.value, 3);
    EXPECT_EQ(code, c.code) << c.value;
    EXPECT_EQ(BigNumber::FromCompressedInt(code, 3), c.decoded) << c.value;
    EXPECT_EQ(BigNumber(c.value).ConvertToCompressedInt(3), c.code) << c.value;
  }
  // Exactly as many digits as the precision is the value itself; a code that does not fit an int32 is 0.
  EXPECT_EQ(BigNumberExtentions::ToCompressedInt(123, 3), 123);
  // With nine digits kept, 22 of the 31 digits are dropped, and 22 times 10 to the 9th is far
  // beyond an int32.
  EXPECT_EQ(BigNumberExtentions::ToCompressedInt(Pow10(30), 9), 0);
}

// Codes can be compared in place of the values they stand for, as a longer number has more dropped
// digits and these weigh more than the leading ones. Equal codes are allowed, because nearby
// values may share their leading digits.
TEST_F(BigNumberTest, CompressedCodesKeepTheOrderOfValues) {
  std::int32_t previous = -1;
  BigInteger value = 1;
  for (int i = 0; i < 400; ++i) {
    const std::int32_t code = BigNumberExtentions::ToCompressedInt(value, 3);
    EXPECT_GE(code, previous) << value;
    previous = code;
    // The added 1 keeps the sequence growing: 1 * 7 / 5 is 1 in whole numbers and would stay
    // there.
    value = value * 7 / 5 + 1;
  }
}

TEST_F(BigNumberTest, HostileCodeDecodesQuickly) {
  // The largest code names an exponent of 2147483; building that power would take minutes.
  const auto start = std::chrono::steady_clock::now();
  const BigInteger ceiling = BigNumber::FromCompressedInt(2147483647, 3);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(ceiling, BigInteger(999) * Pow10(1000));
  // Exponent 1001 is already over the limit of 1000, so the result is the same ceiling. Exponent
  // 1000 with 999 reaches that value exactly, and 998 stays below it, so the order of values holds
  // up to the limit.
  EXPECT_EQ(BigNumber::FromCompressedInt(1001999, 3), ceiling);
  EXPECT_EQ(BigNumber::FromCompressedInt(1000999, 3), BigInteger(999) * Pow10(1000)) << "the last exact exponent";
  EXPECT_LT(BigNumber::FromCompressedInt(1000998, 3), ceiling);
}

// Leading zeros are decimal, not octal, and the stored text keeps the input as it was written,
// spaces included. Only the empty text is replaced, by "0", and it counts as a valid zero without
// an error.
TEST_F(BigNumberTest, ParsingIsDecimalWithSpacesAndSign) {
  struct Case {
    const char* text;
    BigInteger value;
    const char* storedText;
  };
  const std::vector<Case> cases = {
      {"0123", 123, "0123"},
      {"  -42\t", -42, "  -42\t"},
      {"+7", 7, "+7"},
      {"", 0, "0"},
      {"123456789012345678901234567890", BigInteger("123456789012345678901234567890"),
       "123456789012345678901234567890"},
  };
  for (const auto& c : cases) {
    BigNumber number(c.text);
    EXPECT_EQ(number.Value(), c.value) << c.text;
    EXPECT_EQ(number.StringValue(), c.storedText) << c.text;
  }
  EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

// A text of spaces alone is an error, unlike the empty one. The stored text becomes "0" too, so
// the bad input survives only in the log line.
TEST_F(BigNumberTest, TextThatDoesNotParseLogsAndIsZero) {
  for (const char* text : {"12a", "0x10", " ", "1 2", "--1", "1e5"}) {
    BigNumber number(text);
    EXPECT_EQ(number.Value(), 0) << text;
    EXPECT_EQ(number.StringValue(), "0") << text;
    EXPECT_TRUE(logs.Contains(LogLevel::Error, std::string("Cannot parse big int ") + text)) << text;
  }
}

// SetValue changes the value alone, so StringValue can be out of date until OnBeforeSerialize. A
// number built from an integer starts with an empty text for the same reason, while a default one
// has "0".
TEST_F(BigNumberTest, TextIsRefreshedOnlyBySerialising) {
  BigNumber number("0012");
  number.SetValue(99);
  EXPECT_EQ(number.StringValue(), "0012");
  EXPECT_EQ(number.Value(), 99);
  number.OnBeforeSerialize();
  EXPECT_EQ(number.StringValue(), "99");

  BigNumber missing;
  EXPECT_EQ(missing.Value(), 0);
  EXPECT_EQ(missing.StringValue(), "0");

  BigNumber fromValue(BigInteger(5));
  EXPECT_EQ(fromValue.StringValue(), "");
  fromValue.OnBeforeSerialize();
  EXPECT_EQ(fromValue.StringValue(), "5");
}

TEST_F(BigNumberTest, ArithmeticAndComparison) {
  const BigNumber ten(10);
  EXPECT_EQ((ten + 5).Value(), 15);
  EXPECT_EQ((ten - 15).Value(), -5);
  EXPECT_EQ((ten * BigInteger("100000000000000000000")).Value(), BigInteger("1000000000000000000000"));
  EXPECT_EQ((BigNumber(-7) / 2).Value(), -3) << "division truncates toward zero";
  EXPECT_THROW((void)(ten / 0), std::exception);
  EXPECT_EQ((ten + BigNumber("32")).Value(), 42);

  EXPECT_TRUE(BigNumber("0123") == BigNumber(123));
  EXPECT_TRUE(BigNumber(2) < BigNumber(10));
  EXPECT_TRUE(BigNumber(10) >= 10);
  EXPECT_TRUE(BigNumber(11) != BigNumber(10u));
  // The hash has to come from the value and not the text, since "0123" and 123 compare equal.
  EXPECT_EQ(BigNumber("0123").GetHashCode(), BigNumber(123).GetHashCode());
}

// The last argument is the precision: the factor becomes a whole number of such steps, with the
// rest cut off. 12345 times 0.3333 at 100 steps is 12345 * 33 / 100 = 4073.85, cut to 4073. Small
// results differ: 7.5 rises to 8.
TEST_F(BigNumberTest, Scaling) {
  EXPECT_EQ(BigNumberExtentions::MultiplyByFloat(5, 1.5f, 1000), 8) << "below 10 the ceiling";
  EXPECT_EQ(BigNumberExtentions::MultiplyByFloat(999, 0.5f, 1000), 499) << "below 1000 the floor";
  EXPECT_EQ(BigNumberExtentions::MultiplyByFloat(12345, 0.3333f, 100), 4073) << "factor cut to 0.33";
  EXPECT_EQ(BigNumberExtentions::MultiplyByFloat(12345, 0.0f, 100), 0);
  EXPECT_EQ(BigNumberExtentions::MultiplyByDouble(Pow10(20), 0.5, 1000), 5 * Pow10(19));
  EXPECT_EQ(BigNumberExtentions::DivideByFloat(1000, 2.0f, 1000), 500);
  // 0.0001 at 1000 steps is 0.1, which is cut to 0. Taken as one step, it gives 1000 * 1000 / 1.
  EXPECT_EQ(BigNumberExtentions::DivideByFloat(1000, 0.0001f, 1000), 1000000) << "a zero divisor counts as one step";

  EXPECT_EQ(BigNumberExtentions::BigNumberPow(2.0f, 0), 1);
  EXPECT_EQ(BigNumberExtentions::BigNumberPow(2.5f, 1), 2);
  EXPECT_EQ(BigNumberExtentions::BigNumberPow(3.0f, 10), 59049);
  EXPECT_EQ(BigNumberExtentions::BigNumberPow(10.0f, 5), 100000);
  EXPECT_EQ(BigNumberExtentions::BigNumberPow(10.0f, 40), Pow10(40));

  EXPECT_EQ(BigNumberExtentions::DuplicateSymbol('0', 3), "000");
  EXPECT_EQ(BigNumberExtentions::DuplicateSymbol('0', 0), "");
  EXPECT_EQ(BigNumberExtentions::DuplicateSymbol('0', -2), "");
}

namespace {
struct ScoreRecord {
  std::int32_t rank = 0;
  BigNumber score;
  ENGINE_RECORD(ScoreRecord, rank, score)
};
}  // namespace

TEST_F(BigNumberTest, SerialisedFormIsTheDecimalTextUnderStringValue) {
  ScoreRecord record;
  record.rank = 2;
  record.score = BigNumber("0012");
  // The text still reads "0012" after this call, so the JSON below is right only if serialising
  // refreshes it first.
  record.score.SetValue(BigInteger("98765432109876543210"));
  EXPECT_EQ(engine::JsonUtility::ToJson(record), R"({"rank":2,"score":{"stringValue":"98765432109876543210"}})");

  const auto read = engine::JsonUtility::FromJson<ScoreRecord>(R"({"rank":1,"score":{"stringValue":"0123"}})");
  EXPECT_EQ(read.score.Value(), 123);
  const auto bad = engine::JsonUtility::FromJson<ScoreRecord>(R"({"score":{"stringValue":"x1"}})");
  EXPECT_EQ(bad.score.Value(), 0);
  EXPECT_EQ(logs.Count(LogLevel::Error), 0u) << "a bad text read from JSON is 0 silently";
  // A JSON number where text is expected is a wrong type and throws, unlike text that does not
  // parse.
  EXPECT_THROW(engine::JsonUtility::FromJson<ScoreRecord>(R"({"score":{"stringValue":5}})"), engine::JsonError);
}
