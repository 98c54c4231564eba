/*
 * Compares JsonQuickReader with the JSON library it stands in front of. The quick reader may
 * return a tree or decline, and a returned tree must equal the library's down to number types,
 * member order and the bits of doubles. ExpectAsTheLibrary applies that rule to one text and also
 * runs JsonReader over it. It is fed first from a table of hand-picked texts, then from TextMaker,
 * which generates random documents and damages many of them. Separate checks cover repeated names
 * and nesting depth, where the reader is stricter than the library.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/json/JsonError.h"
#include "engine/json/JsonQuickReader.h"
#include "engine/json/JsonReader.h"

namespace {

using engine::Json;
using engine::JsonQuickReader;
using engine::JsonReader;

#if defined(__SANITIZE_ADDRESS__)
// Code instrumented by AddressSanitizer runs much slower, so such builds try a tenth of the texts.
constexpr int randomTexts = 2000;
#else
constexpr int randomTexts = 20000;
#endif

/// Whether two trees are the same to the bit: the same kinds of values (an unsigned 1 is not a signed 1 nor 1.0),
/// members in the same order, doubles with the same bits.
bool SameTree(const Json& a, const Json& b) {
  // Comparing types first is what keeps an unsigned 1 apart from a signed 1 or 1.0, since the
  // library's == treats equal numbers of different types as equal.
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::value_t::object: {
      if (a.size() != b.size()) return false;
      // The sizes are equal, so checking only x against its end keeps y in range too. Walking both
      // in step makes member order count.
      for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
        if (x.key() != y.key() || !SameTree(x.value(), y.value())) return false;
      }
      return true;
    }
    case Json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameTree(a[i], b[i])) return false;
      }
      return true;
    }
    case Json::value_t::number_float: {
      const double x = a.get<double>();
      const double y = b.get<double>();
      // Comparing bytes tells -0.0 from 0.0, which == would call equal.
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
      // Both sides have the same type by now, so == converts no numbers here.
      return a == b;
  }
}

/// The library's own tree of `text`, or nothing when the library refuses it.
std::optional<Json> LibraryTree(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

/// Checks one text: what the quick reader builds is the library's tree, what the library refuses the quick reader
/// declines, and the reader as a whole accepts and refuses as before.
void ExpectAsTheLibrary(const std::string& text) {
  const std::optional<Json> library = LibraryTree(text);
  const std::optional<Json> quick = JsonQuickReader::Read(text);
  // Declining passes here whatever the text; the tests check separately that the quick reader does
  // not decline too much.
  if (quick) {
    // ASSERT macros return only from this function, so a caller that should stop as well has to
    // check for the fatal failure itself.
    ASSERT_TRUE(library) << "the quick reader accepts what the library refuses: " << text;
    ASSERT_TRUE(SameTree(*quick, *library))
        << text << "\n quick: " << quick->dump() << "\n library: " << library->dump();
  }
  try {
    const Json read = JsonReader::Parse(text);
    ASSERT_TRUE(library) << "accepted what the library refuses: " << text;
    ASSERT_TRUE(SameTree(read, *library)) << text;
  } catch (const engine::JsonError& error) {
    // Beyond the library, the reader refuses repeated member names (and deep nesting, not made here).
    if (library) {
      // The library took the text, so a repeated member name is the only accepted reason for the
      // reader to refuse it.
      ASSERT_NE(std::string(error.what()).find("written twice"), std::string::npos) << text << ": " << error.what();
    }
  }
}

TEST(JsonQuickReaderTest, BuildsTheLibrarysTreeOrDeclines) {
  struct Case {
    std::string text;
    bool quick;  // read without the library
  };
  // The text with an embedded NUL passes its length, 2 + 1 + 4 = 7; without it the string would
  // end at the NUL and be just "{}", which is valid.
  const std::vector<Case> cases = {
      // Numbers: the type the library gives each form, integers at the edges of 64 bits, doubles rounded alike.
      {"[0, -0, 7, -7, 18446744073709551615, -9223372036854775808]", true},
      {"[18446744073709551616, -9223372036854775809, 99999999999999999999999]", true},
      {"[-0.0, 0.1, 1e5, 1E+5, 2.5e-3, 1.7976931348623157e308, 2.2250738585072014e-308, 123456789012345678.9]", true},
      {"[0.30000000000000004, 9007199254740993, 9007199254740993.0, 1e23, 8.98846567431158e307]", true},
      {"[4.9e-324, 1e-400, 1e309]", false},
      // Strings: escapes, UTF-8 of every length, DEL, the empty string.
      {R"({"s": "a\"b\\c\/d\be\ff\ng\rh\ti", "e": ""})", true},
      {"{\"caf\xc3\xa9\": \"\xe2\x82\xac \xf0\x9f\x98\x80 \xed\x9f\xbf \xee\x80\x80 \xf4\x8f\xbf\xbf \x7f\"}", true},
      {R"(["\u00e9", "\ud83d\ude00"])", false},
      // Layout: whitespace wherever it may go, empty containers, nesting, literals.
      {" \t\r\n{ \"a\" : [ ] , \"b\" : { } , \"c\" : [ [ null ] , true , false ] } \n", true},
      {"\"lone\"", true},
      {"\xef\xbb\xbf{\"bom\": 1}", false},
      {std::string("{}\0tail", 7), false},
      // Refused by both.
      {"01", false},
      {"1.", false},
      {".5", false},
      {"-", false},
      {"+1", false},
      {"1e", false},
      {"1e+", false},
      {"[1,]", false},
      {"{\"a\":1,}", false},
      {"{\"a\" 1}", false},
      {"{\"a\":}", false},
      {"{1:1}", false},
      {"[1 2]", false},
      {"tru", false},
      {"nul", false},
      {"truex", false},
      {"\"\x01\"", false},
      {"\"\\x\"", false},
      {"\"\\ud800\"", false},
      {"\"\xc0\x80\"", false},
      {"\"\xe0\x80\x80\"", false},
      {"\"\xed\xa0\x80\"", false},
      {"\"\xf4\x90\x80\x80\"", false},
      {"\"\xf0\x9f\x98\"", false},
      {"\"\xc3\"", false},
      {"\"open", false},
      {"[", false},
      {"{", false},
      {"]", false},
      {"{} {}", false},
      {"", false},
      {"   ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JsonQuickReader::Read(c.text).has_value(), c.quick);
    ExpectAsTheLibrary(c.text);
  }
}

TEST(JsonQuickReaderTest, DeclinesWhatTheReaderRefusesBeyondTheLibrary) {
  std::string wide = "{";
  // Leaves a trailing comma after m39, so each check below can append its own last member and the
  // closing brace.
  for (int i = 0; i < 40; ++i) wide += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  EXPECT_TRUE(JsonQuickReader::Read(wide + "\"z\":1}"));
  // m39 is the last of the 40 numbered members, so the repeat must be noticed however many names
  // came before it.
  EXPECT_FALSE(JsonQuickReader::Read(wide + "\"m39\":1}")) << "a large object with a repeated name";
  EXPECT_FALSE(JsonQuickReader::Read(R"({"a": {"b": 1, "c": 2, "b": 3}})")) << "a small one";

  std::string deep;
  // Even levels open an array and odd ones an object, so the depth limit is tested across both
  // kinds together.
  for (std::size_t i = 0; i < JsonReader::maxDepth; ++i) deep += i % 2 == 0 ? "[" : "{\"k\":";
  deep += "1";
  // Closes from the innermost level outwards with the same even and odd rule. Testing i before
  // decrementing it lets the unsigned counter stop after 0 without wrapping.
  for (std::size_t i = JsonReader::maxDepth; i-- > 0;) deep += i % 2 == 0 ? "]" : "}";
  EXPECT_TRUE(JsonQuickReader::Read(deep));
  // One more array around a text already at maxDepth goes over the limit.
  EXPECT_FALSE(JsonQuickReader::Read("[" + deep + "]"));
}

/// Random documents of the kinds the game stores and loads, some damaged one byte at a time.
class TextMaker {
 public:
  // The same seed gives the same sequence of documents with a given standard library, so a failure
  // can be repeated.
  explicit TextMaker(std::uint32_t seed) : random_(seed) {}

  std::string Document() {
    std::string text;
    Value(text, 0);
    // About one document in four stays intact; the others take one to three changes.
    const int damage = Pick(4) == 0 ? 0 : Pick(3) + 1;
    // An erase can leave the text empty, and Damage needs at least one byte to pick from, so the
    // loop stops there.
    for (int i = 0; i < damage && !text.empty(); ++i) Damage(text);
    return text;
  }

 private:
  // Gives 0 to count - 1, so count must be at least 1.
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  template <std::size_t N>
  const char* AnyOf(const char* const (&list)[N]) {
    return list[static_cast<std::size_t>(Pick(static_cast<int>(N)))];
  }

  void Value(std::string& text, int depth) {
    // Picks 0 and 1 are the containers. Past depth 3 the pick starts at 2, leaving numbers,
    // strings and words, so the recursion ends with at most four containers nested.
    switch (depth > 3 ? 2 + Pick(3) : Pick(5)) {
      case 0: {
        text += '{';
        // The root object gets up to 19 members and inner ones up to 5.
        const int count = Pick(depth == 0 ? 20 : 6);
        for (int i = 0; i < count; ++i) {
          if (i > 0) text += Pick(8) == 0 ? ", " : ",";
          // Numbering the names keeps them distinct within an object; only later damage, such as a
          // changed digit, can make two alike.
          text += "\"k" + std::to_string(i) + "\":";
          Value(text, depth + 1);
        }
        text += '}';
        break;
      }
      case 1: {
        text += '[';
        const int count = Pick(6);
        for (int i = 0; i < count; ++i) {
          if (i > 0) text += ",\n ";
          Value(text, depth + 1);
        }
        text += ']';
        break;
      }
      case 2:
        text += AnyOf(numbers);
        break;
      case 3: {
        text += '"';
        const int count = Pick(12);
        for (int i = 0; i < count; ++i) text += AnyOf(pieces);
        text += '"';
        break;
      }
      default:
        text += AnyOf(words);
        break;
    }
  }

  void Damage(std::string& text) {
    const auto at = static_cast<std::size_t>(Pick(static_cast<int>(text.size())));
    // strlen works as the length because the list holds no NUL byte.
    const char byte = marks[static_cast<std::size_t>(Pick(static_cast<int>(std::strlen(marks))))];
    switch (Pick(3)) {
      case 0:
        text[at] = byte;
        break;
      case 1:
        text.erase(at, 1);
        break;
      default:
        // The chosen position is always an existing byte, so text is inserted before a byte and
        // not added at the end. It may split a multi-byte UTF-8 character or an escape.
        text.insert(at, 1, byte);
        break;
    }
  }

  // Includes the largest and smallest 64-bit integers and their neighbours one step outside, where
  // the number type has to change.
  static constexpr const char* numbers[] = {"0",
                                            "-0",
                                            "12",
                                            "-3",
                                            "0.5",
                                            "-0.0",
                                            "1e3",
                                            "2E-2",
                                            "1.5e+7",
                                            "3.14159",
                                            "18446744073709551615",
                                            "18446744073709551616",
                                            "-9223372036854775808",
                                            "-9223372036854775809",
                                            "0.1",
                                            "1e-320",
                                            "123.456e-7",
                                            "7.0",
                                            "100"};
  // The doubled backslashes put JSON escapes such as \n into the text as two characters, while the
  // \x pieces put in raw UTF-8 bytes.
  static constexpr const char* pieces[] = {"a",    "Z",   " ",       "\\n",      "\\\"",         "\\\\",
                                           "\\/",  "\\t", "\\u0041", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
                                           "\x7f", "_",   "1"};
  static constexpr const char* words[] = {"true", "false", "null"};
  // Holds structural characters, digits, letters of the literals, a control byte and stray UTF-8
  // bytes, so a single change can break the syntax, the encoding or only a value.
  static constexpr const char* marks = "{}[]\":,.-+e0123456789 \\\x01\x80\xc3\xe2\xf0tnu";

  // The state carries on from one document to the next, so a given document depends on those made
  // before it.
  std::mt19937 random_;
};

TEST(JsonQuickReaderTest, AgreesWithTheLibraryOnRandomAndDamagedTexts) {
  TextMaker maker(20261228);
  int quick = 0;
  for (int i = 0; i < randomTexts; ++i) {
    const std::string text = maker.Document();
    // Stops at the first text that disagrees; without this wrapper the loop would carry on after a
    // fatal failure inside the helper.
    ASSERT_NO_FATAL_FAILURE(ExpectAsTheLibrary(text));
    if (JsonQuickReader::Read(text)) ++quick;
  }
  // A quick reader that declined everything would pass each comparison above, so more than a fifth
  // of the texts, 4000 of 20000, must be read by it.
  EXPECT_GT(quick, randomTexts / 5) << "the quick reader reads the plain texts itself";
}

}  // namespace
