/*
 * Checks what JsonReader accepts and refuses, and how well its errors point at the cause. A
 * JsonError carries a line and a field path such as levels[1].mapID, and the tests compare both
 * with hand-placed newlines in the text. LineOf goes the other way, from a field path back to a
 * line. The last tests go through JsonUtility and small records, where a type mismatch on reading
 * or an unwritable number on writing must name its field in the same style.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/json/JsonReader.h"
#include "engine/json/JsonUtility.h"

namespace {

using engine::JsonError;
using engine::JsonReader;
using engine::JsonUtility;

// Wraps the value 1 in `depth` pairs, for example Nested(2, "[", "]") gives [[1]]. It uses loops,
// so even 100000 levels cost no stack here.
std::string Nested(std::size_t depth, const std::string& open, const std::string& close) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open;
  text += "1";
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

// What the reader refuses, with the line and the field it names.
TEST(JsonReaderTest, RefusalsNameTheLineAndTheField) {
  struct Case {
    std::string text;
    std::size_t line;
    std::string field;
    std::string message;
  };
  const std::string deepArrays = "\n" + Nested(100000, "[", "]");
  const std::string deepObjects = "\n\n" + Nested(100000, "{\"children\":", "}");
  // The column counts from 1 within its own line: in ` "b": tru}` the literal breaks at the
  // closing brace, the tenth character.
  const std::vector<Case> cases = {
      {"{\"levels\": [\n  {\"mapID\": 1},\n  {\"mapID\": 1e309}\n]}", 3, "levels[1].mapID",
       "the number 1e309 is out of range"},
      {"{\"speeds\": [1,\n -1e400]}", 2, "speeds[1]", "the number -1e400 is out of range"},
      {"{\"link\": \"Good\",\n \"other\": 1,\n \"link\": \"Bad\"}", 3, "", "member 'link' is written twice"},
      {"{\"a\": {\"b\": 1,\n \"b\": 1}}", 2, "a", "member 'b' is written twice"},
      {"{\"a\": 1,\n \"b\": tru}", 2, "b", "parse error at column 10"},
      {"{\"a\": 1,\n}", 2, "", "parse error"},
      {"{\"text\": \"\xff\"}", 1, "text", "ill-formed UTF-8"},
      {"", 1, "", "parse error"},
      {deepArrays, 2, std::string(), "nested deeper than 256"},
      {deepObjects, 3, std::string(), "nested deeper than 256"},
  };
  for (const Case& c : cases) {
    try {
      JsonReader::Parse(c.text);
      // Reached only if nothing was thrown. The text is cut to 80 characters because some cases
      // are hundreds of thousands long.
      ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
    } catch (const JsonError& error) {
      const std::string what = error.what();
      EXPECT_EQ(error.Line(), c.line) << what.substr(0, 200);
      EXPECT_TRUE(what.starts_with("line " + std::to_string(c.line) + ": ")) << what.substr(0, 200);
      EXPECT_NE(what.find(c.message), std::string::npos) << what.substr(0, 200);
      // The field path is compared for the short texts only; the two deep cases leave it empty in
      // the table and are checked by message length instead.
      if (c.text.size() < 1000) {
        EXPECT_EQ(error.FieldPath(), c.field) << what;
      }
      // Spelling out a path hundreds of levels deep would swamp the message, so its total length
      // is bounded.
      EXPECT_LT(what.size(), 400u) << "a deep field is named by its ends";
    }
  }
}

TEST(JsonReaderTest, AcceptsWhatItMustAndKeepsMemberOrder) {
  const std::string atTheLimit = Nested(JsonReader::maxDepth, "[", "]");
  EXPECT_NO_THROW(JsonReader::Parse(atTheLimit));
  // maxDepth itself is allowed; the first refused depth is one more.
  EXPECT_THROW(JsonReader::Parse(Nested(JsonReader::maxDepth + 1, "[", "]")), JsonError);

  // Names that differ only after their first 16 members still count as distinct, and a large object is refused
  // a repeated name as a small one is.
  std::string wide = "{";
  for (int i = 0; i < 40; ++i) wide += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  wide += "\"z\":1}";
  const engine::Json tree = JsonReader::Parse(wide);
  // The 40 numbered members plus "z" make 41.
  ASSERT_EQ(tree.size(), 41u);
  EXPECT_EQ(tree.begin().key(), "m0");
  EXPECT_EQ(tree["m39"], 39);
  // Inserts in front of the closing brace, so the only thing wrong with the text is the second
  // "m3".
  wide.insert(wide.size() - 1, ",\"m3\":0");
  EXPECT_THROW(JsonReader::Parse(wide), JsonError);

  const engine::Json numbers =
      JsonReader::Parse(R"([1.7976931348623157e308, -9223372036854775808, 18446744073709551615])");
  EXPECT_EQ(numbers[0].get<double>(), std::numeric_limits<double>::max());
  // The lowest signed and the highest unsigned 64-bit values must stay integers; as doubles they
  // would lose their type.
  EXPECT_TRUE(numbers[1].is_number_integer());
  EXPECT_TRUE(numbers[2].is_number_unsigned());
  EXPECT_EQ(JsonReader::Parse(R"({"a":[{"b":null},true,"x"]})").dump(), R"({"a":[{"b":null},true,"x"]})");
}

TEST(JsonReaderTest, LineOfFindsAFieldOrItsDeepestEnclosingValue) {
  const std::string text = "{\n \"levels\": [\n  {\"mapID\": 1},\n  {\n   \"mapID\": \"x\"}\n ]\n}";
  EXPECT_EQ(JsonReader::LineOf(text, "levels[1].mapID"), 5u);
  EXPECT_EQ(JsonReader::LineOf(text, "levels[1]"), 4u);
  EXPECT_EQ(JsonReader::LineOf(text, "levels[1].missing"), 4u);
  // There is no element 7, so the answer falls back to the line of the array itself.
  EXPECT_EQ(JsonReader::LineOf(text, "levels[7]"), 2u);
  EXPECT_EQ(JsonReader::LineOf(text, "levelsX"), 1u) << "a name that only starts like a member is not it";
  EXPECT_EQ(JsonReader::LineOf(text, ""), 1u);
  // An empty text has no value to point to, and 0 says so, since real lines start at 1.
  EXPECT_EQ(JsonReader::LineOf("", "a"), 0u);
}

struct Reading {
  int mapID = 0;
  ENGINE_RECORD(Reading, mapID)
};
struct Readings {
  std::vector<Reading> levels;
  float speed = 1.0f;
  double scale = 1.0;
  std::string name;
  ENGINE_RECORD(Readings, levels, speed, scale, name)
};

TEST(JsonReaderTest, RecordTypeErrorsAreOnTheLineOfTheirField) {
  try {
    JsonUtility::FromJson<Readings>("{\"levels\": [\n {\"mapID\": 1},\n {\"mapID\": 1e10}]}");
    ADD_FAILURE();
  } catch (const JsonError& error) {
    EXPECT_EQ(error.Line(), 3u);
    EXPECT_EQ(error.FieldPath(), "levels[1].mapID");
    EXPECT_TRUE(std::string(error.what()).starts_with("line 3: JSON field 'levels[1].mapID': expected an integer"))
        << error.what();
  }
}

TEST(JsonReaderTest, WritingRefusesNumbersJsonCannotHoldAndMendsBrokenText) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    Readings record;
    std::string field;
    std::string message;
  };
  // The initialisers follow the member order levels, speed, scale, name, so the first case breaks
  // the float and the others the double.
  const std::vector<Case> cases = {
      {{{}, std::numeric_limits<float>::quiet_NaN(), 1.0, ""}, "speed", "NaN cannot be written"},
      {{{}, 1.0f, -inf, ""}, "scale", "an infinite number cannot be written"},
      {{{}, 1.0f, inf, ""}, "scale", "an infinite number"},
      {{{}, 1.0f, nan, ""}, "scale", "NaN"},
  };
  for (const Case& c : cases) {
    try {
      JsonUtility::ToJson(c.record);
      ADD_FAILURE() << c.field;
    } catch (const JsonError& error) {
      EXPECT_EQ(error.FieldPath(), c.field);
      EXPECT_NE(std::string(error.what()).find("JSON field '" + c.field + "': " + c.message), std::string::npos)
          << error.what();
    }
  }

  // Invalid UTF-8 becomes U+FFFD, and what is written reads back.
  Readings broken;
  // The literal is split because a hex escape takes as many hex digits as follow: "\xffc" would be
  // read as one escape. The \xff byte is never valid in UTF-8, and the final \xc3 lacks its second
  // byte, so each becomes one U+FFFD.
  broken.name =
      "ab\xff"
      "c\xc3";
  const std::string text = JsonUtility::ToJson(broken);
  EXPECT_EQ(JsonUtility::FromJson<Readings>(text).name,
            "ab\xef\xbf\xbd"
            "c\xef\xbf\xbd");
  Readings sound;
  sound.name = "caf\xc3\xa9";
  // Valid UTF-8 must pass through unchanged, so the mending touches only broken bytes.
  EXPECT_EQ(JsonUtility::FromJson<Readings>(JsonUtility::ToJson(sound)).name, sound.name);
}

}  // namespace
