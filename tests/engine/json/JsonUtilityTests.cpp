/*
 * Checks that records declared with ENGINE_RECORD turn into JSON and back through JsonUtility. The
 * structs at the top each cover a kind of field, such as enums, nested records, vectors, arrays,
 * inherited fields and engine math types, and their defaults double as expected values. Golden
 * texts fix the written form, and round trips show that reading undoes writing. The remaining
 * tests cover overwriting: absent fields keep their value, and a failed read leaves the whole
 * object as it was.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/json/JsonUtility.h"

namespace {

using engine::JsonError;
using engine::JsonUtility;

struct Wallet {
  int quibCredits = 0;
  std::string country;
  ENGINE_RECORD(Wallet, quibCredits, country)
};

// The values have gaps and do not start at 0, so writing a position in the list instead of the
// value would show: English must come out as 10.
enum class Language { Chinese = 6, English = 10, German = 15 };

struct SelectedLanguage {
  Language language = Language::English;
  ENGINE_RECORD(SelectedLanguage, language)
};

struct LevelInfo {
  int mapID = 0;
  int playerCount = 0;
  ENGINE_RECORD(LevelInfo, mapID, playerCount)
};

struct LevelPlayerInfo {
  std::vector<LevelInfo> levelInfos;
  ENGINE_RECORD(LevelPlayerInfo, levelInfos)
};

struct ModuleConfig {
  bool enableDebugLog = false;
  ENGINE_RECORD(ModuleConfig, enableDebugLog)
};

// Declared after its base's field on purpose: the base's fields still come first.
struct RateUsConfig : ModuleConfig {
  float delay = 0.1f;
  std::vector<std::string> stores{"google", "apple"};
  // A fixed size of two with different values shows what happens to the second element when the
  // text supplies only one.
  std::array<float, 2> range{1.0f, 2.5f};
  // The narrow type gives the range checks an edge: 255 must survive, while 256 and -1 must be
  // refused.
  std::uint8_t minStars = 4;
  // Too large for 32 bits, so a narrowing conversion on the way would change it.
  long long installedAt = 1700000000123;
  std::string url;
  // Naming the base brings its fields in, so enableDebugLog is written before delay.
  ENGINE_RECORD_DERIVED(RateUsConfig, ModuleConfig, delay, stores, range, minStars, installedAt, url)
};

// Not listed in the macro: never written, never read.
struct WithHiddenField {
  int shown = 1;
  int hidden = 2;
  ENGINE_RECORD(WithHiddenField, shown)
};

struct Placement {
  // Three different components, so a read that sets only y can be seen to leave x and z alone.
  engine::Vector3 position{1.0f, 2.5f, -3.0f};
  // Keeps the type's own default, which the golden text expects to be 0, 0, 0, 1.
  engine::Quaternion rotation;
  engine::Color tint{1.0f, 0.5f, 0.25f, 1.0f};
  ENGINE_RECORD(Placement, position, rotation, tint)
};

struct OneFloat {
  float value = 0;
  ENGINE_RECORD(OneFloat, value)
};

// Seventy fields put the macro through a long argument list. Each default equals the number in the
// field's name, so a dropped, repeated or swapped field shows up in the golden text.
struct Many {
  int f0 = 0;
  int f1 = 1;
  int f2 = 2;
  int f3 = 3;
  int f4 = 4;
  int f5 = 5;
  int f6 = 6;
  int f7 = 7;
  int f8 = 8;
  int f9 = 9;
  int f10 = 10;
  int f11 = 11;
  int f12 = 12;
  int f13 = 13;
  int f14 = 14;
  int f15 = 15;
  int f16 = 16;
  int f17 = 17;
  int f18 = 18;
  int f19 = 19;
  int f20 = 20;
  int f21 = 21;
  int f22 = 22;
  int f23 = 23;
  int f24 = 24;
  int f25 = 25;
  int f26 = 26;
  int f27 = 27;
  int f28 = 28;
  int f29 = 29;
  int f30 = 30;
  int f31 = 31;
  int f32 = 32;
  int f33 = 33;
  int f34 = 34;
  int f35 = 35;
  int f36 = 36;
  int f37 = 37;
  int f38 = 38;
  int f39 = 39;
  int f40 = 40;
  int f41 = 41;
  int f42 = 42;
  int f43 = 43;
  int f44 = 44;
  int f45 = 45;
  int f46 = 46;
  int f47 = 47;
  int f48 = 48;
  int f49 = 49;
  int f50 = 50;
  int f51 = 51;
  int f52 = 52;
  int f53 = 53;
  int f54 = 54;
  int f55 = 55;
  int f56 = 56;
  int f57 = 57;
  int f58 = 58;
  int f59 = 59;
  int f60 = 60;
  int f61 = 61;
  int f62 = 62;
  int f63 = 63;
  int f64 = 64;
  int f65 = 65;
  int f66 = 66;
  int f67 = 67;
  int f68 = 68;
  int f69 = 69;
  ENGINE_RECORD(Many, f0, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20,
                f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36, f37, f38, f39, f40, f41,
                f42, f43, f44, f45, f46, f47, f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59, f60, f61, f62,
                f63, f64, f65, f66, f67, f68, f69)
};

TEST(JsonUtilityTest, WritesGoldenTexts) {
  // Whole strings are compared, so spacing, member order and number form are all part of what is
  // fixed here.
  EXPECT_EQ(JsonUtility::ToJson(Wallet{5, "DE"}), R"({"quibCredits":5,"country":"DE"})");
  EXPECT_EQ(JsonUtility::ToJson(Wallet{}), R"({"quibCredits":0,"country":""})");
  EXPECT_EQ(JsonUtility::ToJson(SelectedLanguage{}), R"({"language":10})");
  EXPECT_EQ(JsonUtility::ToJson(LevelPlayerInfo{{{3, 5}, {4, 6}}}),
            R"({"levelInfos":[{"mapID":3,"playerCount":5},{"mapID":4,"playerCount":6}]})");
  EXPECT_EQ(JsonUtility::ToJson(LevelPlayerInfo{}), R"({"levelInfos":[]})");
  // The delay is a float and must appear as 0.1, not as the longer digits it gets when widened to
  // double. Whole floats keep their ".0".
  EXPECT_EQ(JsonUtility::ToJson(RateUsConfig{}),
            R"({"enableDebugLog":false,"delay":0.1,"stores":["google","apple"],"range":[1.0,2.5],"minStars":4,)"
            R"("installedAt":1700000000123,"url":""})");
  EXPECT_EQ(JsonUtility::ToJson(WithHiddenField{}), R"({"shown":1})");
  EXPECT_EQ(JsonUtility::ToJson(Placement{}),
            R"({"position":{"x":1.0,"y":2.5,"z":-3.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
            R"("tint":{"r":1.0,"g":0.5,"b":0.25,"a":1.0}})");
  EXPECT_EQ(
      JsonUtility::ToJson(Many{}),
      R"({"f0":0,"f1":1,"f2":2,"f3":3,"f4":4,"f5":5,"f6":6,"f7":7,"f8":8,"f9":9,"f10":10,"f11":11,"f12":12,"f13":13,"f14":14,"f15":15,"f16":16,"f17":17,"f18":18,"f19":19,"f20":20,"f21":21,"f22":22,"f23":23,"f24":24,"f25":25,"f26":26,"f27":27,"f28":28,"f29":29,"f30":30,"f31":31,"f32":32,"f33":33,"f34":34,"f35":35,"f36":36,"f37":37,"f38":38,"f39":39,"f40":40,"f41":41,"f42":42,"f43":43,"f44":44,"f45":45,"f46":46,"f47":47,"f48":48,"f49":49,"f50":50,"f51":51,"f52":52,"f53":53,"f54":54,"f55":55,"f56":56,"f57":57,"f58":58,"f59":59,"f60":60,"f61":61,"f62":62,"f63":63,"f64":64,"f65":65,"f66":66,"f67":67,"f68":68,"f69":69})");
}

TEST(JsonUtilityTest, WritesFloatsAsTheirShortestText) {
  struct Case {
    float value;
    const char* text;
  };
  // Covers both notations, the whole number 2^24 = 16777216, and the largest and smallest normal
  // floats.
  const Case cases[] = {
      {0.1f, "0.1"},
      {12.3f, "12.3"},
      {1.0f, "1.0"},
      {-2.5f, "-2.5"},
      {1e-7f, "1e-07"},
      {123456.7f, "123456.7"},
      {16777216.0f, "16777216.0"},
      {3.4028235e38f, "3.4028235e+38"},
      {1.17549435e-38f, "1.1754944e-38"},
  };
  for (const Case& c : cases) {
    engine::Json tree;
    // Calls the field writer directly, so the text is that of the bare value without a record
    // around it.
    engine::JsonField<float>::Write(c.value, tree);
    EXPECT_EQ(tree.dump(), c.text) << c.value;
  }
}

TEST(JsonUtilityTest, FloatsRoundTripBitExactly) {
  // A spread of bit patterns over every exponent, plus the extremes.
  std::vector<float> values{std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::epsilon(), -0.0f};
  // The bound is the bit pattern of infinity, so only finite values are made. The step is 1000003
  // and one exponent spans 8388608 patterns, so each exponent is hit at least eight times.
  for (std::uint32_t bits = 0x00000001u; bits < 0x7f800000u; bits += 0x000f4243u) {
    float f;
    // Copies the bits, since converting the integer would give its numeric value instead.
    std::memcpy(&f, &bits, sizeof f);
    values.push_back(f);
    values.push_back(-f);
  }
  for (float f : values) {
    const auto back = JsonUtility::FromJson<OneFloat>(JsonUtility::ToJson(OneFloat{f}));
    // Comparing bytes catches a lost sign on -0.0, which == would let through.
    EXPECT_EQ(std::memcmp(&back.value, &f, sizeof f), 0) << JsonUtility::ToJson(OneFloat{f});
  }
}

TEST(JsonUtilityTest, ReadsPresentFieldsAndKeepsTheRest) {
  RateUsConfig config;
  config.url = "kept";
  // The integer 2 is accepted for a float and 5.0 for an integer because it is whole. The
  // one-element array replaces range[0] only, and the unknown member is skipped along with
  // everything in it.
  JsonUtility::FromJsonOverwrite(R"({"delay":2,"stores":["x"],"range":[7],"unknown":{"a":[1,2]},"minStars":5.0})",
                                 config);
  EXPECT_EQ(config.delay, 2.0f);
  EXPECT_EQ(config.stores, std::vector<std::string>{"x"});
  EXPECT_EQ(config.range[0], 7.0f);
  EXPECT_EQ(config.range[1], 2.5f);
  EXPECT_EQ(config.minStars, 5);
  EXPECT_EQ(config.url, "kept");
  EXPECT_FALSE(config.enableDebugLog);

  // A null empties a string or a vector, unlike an absent member, which leaves the old value in
  // place.
  JsonUtility::FromJsonOverwrite(R"({"enableDebugLog":true,"url":null,"stores":null})", config);
  EXPECT_TRUE(config.enableDebugLog);
  EXPECT_EQ(config.url, "");
  EXPECT_TRUE(config.stores.empty());

  Placement placement;
  // A nested value is merged member by member, so x and z stay. For the color, null changes
  // nothing: g keeps its default 0.5.
  JsonUtility::FromJsonOverwrite(R"({"position":{"y":7},"tint":null})", placement);
  EXPECT_EQ(placement.position, (engine::Vector3{1.0f, 7.0f, -3.0f}));
  EXPECT_EQ(placement.tint.g, 0.5f);

  const auto language = JsonUtility::FromJson<SelectedLanguage>(R"({"language":6})");
  EXPECT_EQ(language.language, Language::Chinese);
  // Elements of the vector start from the record's defaults, so a member missing from an element
  // reads as 0.
  const auto levels = JsonUtility::FromJson<LevelPlayerInfo>(R"({"levelInfos":[{"mapID":3},{"playerCount":2}]})");
  ASSERT_EQ(levels.levelInfos.size(), 2u);
  EXPECT_EQ(levels.levelInfos[0].mapID, 3);
  EXPECT_EQ(levels.levelInfos[0].playerCount, 0);
  EXPECT_EQ(levels.levelInfos[1].playerCount, 2);
}

TEST(JsonUtilityTest, RoundTripsEveryFieldKind) {
  RateUsConfig config;
  config.enableDebugLog = true;
  config.delay = -1234.5678f;
  // An empty string, characters that need escaping and a two-byte UTF-8 character.
  config.stores = {"", "\"quoted\"\n", "\xc3\xbc"};
  config.range = {0.3f, -0.0f};
  config.minStars = 255;
  config.installedAt = std::numeric_limits<long long>::min();
  config.url = "https://example.org/?a=1&b=2";
  const std::string text = JsonUtility::ToJson(config);
  const auto back = JsonUtility::FromJson<RateUsConfig>(text);
  // Comparing the texts covers each listed field at once, including the sign of the -0.0 in range.
  EXPECT_EQ(JsonUtility::ToJson(back), text);
  EXPECT_EQ(back.stores, config.stores);
  EXPECT_EQ(back.installedAt, config.installedAt);
}

// A type error anywhere, however deep, leaves the object as it was and names the field.
TEST(JsonUtilityTest, TypeErrorLeavesTheObjectUnchanged) {
  struct Case {
    const char* text;
    const char* field;
  };
  // Each entry breaks one rule: a string for a number, a number for a record, an object for an
  // array, a fraction, a value one past the largest 32-bit int, and null for an int. The field
  // names the exact element at fault.
  const Case cases[] = {
      {R"({"levelInfos":[{"mapID":1},{"mapID":"2"}]})", "levelInfos[1].mapID"},
      {R"({"levelInfos":[{"mapID":1},7]})", "levelInfos[1]"},
      {R"({"levelInfos":{"mapID":1}})", "levelInfos"},
      {R"({"levelInfos":[{"mapID":1.5}]})", "levelInfos[0].mapID"},
      {R"({"levelInfos":[{"mapID":2147483648}]})", "levelInfos[0].mapID"},
      {R"({"levelInfos":[{"mapID":null}]})", "levelInfos[0].mapID"},
  };
  for (const Case& c : cases) {
    // In the first two cases element 0 is valid and only element 1 fails. Storing values straight
    // into `info` would already have replaced the 9 by then.
    LevelPlayerInfo info{{{9, 9}}};
    try {
      JsonUtility::FromJsonOverwrite(c.text, info);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const JsonError& error) {
      EXPECT_EQ(error.FieldPath(), c.field) << c.text;
      EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
    }
    ASSERT_EQ(info.levelInfos.size(), 1u) << c.text;
    EXPECT_EQ(info.levelInfos[0].mapID, 9);
  }

  RateUsConfig config;
  const std::string before = JsonUtility::ToJson(config);
  // delay and stores are fine and come first, so they must not stick when minStars turns out to be
  // 256, one above its limit.
  EXPECT_THROW(JsonUtility::FromJsonOverwrite(R"({"delay":5,"stores":["a"],"minStars":256})", config), JsonError);
  // A boolean field does not take 1 for true.
  EXPECT_THROW(JsonUtility::FromJsonOverwrite(R"({"delay":5,"enableDebugLog":1})", config), JsonError);
  EXPECT_THROW(JsonUtility::FromJsonOverwrite(R"({"delay":5,"minStars":-1})", config), JsonError);
  EXPECT_THROW(JsonUtility::FromJsonOverwrite(R"({"delay":5,"url":3})", config), JsonError);
  EXPECT_THROW(JsonUtility::FromJsonOverwrite(R"({"delay":"5"})", config), JsonError);
  // One text comparison after five failed reads shows that none of them left a trace in any listed
  // field.
  EXPECT_EQ(JsonUtility::ToJson(config), before);
}

TEST(JsonUtilityTest, MalformedTextOrRootIsAnErrorNotACrash) {
  // Some of these are broken JSON, while "[1,2]", "5" and "null" are well-formed but not objects.
  // A null root is an error although a null string field is accepted.
  for (const char* text : {"", "{", R"({"quibCredits":5,)", "[1,2]", "5", "null", R"({"quibCredits":5} x)"}) {
    Wallet wallet{1, "FR"};
    try {
      JsonUtility::FromJsonOverwrite(text, wallet);
      ADD_FAILURE() << "no error for " << text;
    } catch (const JsonError& error) {
      EXPECT_STRNE(error.what(), "");
      // These faults belong to the text or its root, so the path names no field.
      EXPECT_EQ(error.FieldPath(), "");
    }
    // Even the case that supplies a good quibCredits of 5 before the text breaks must leave the
    // old 1.
    EXPECT_EQ(wallet.quibCredits, 1);
    EXPECT_EQ(wallet.country, "FR");
  }
}

}  // namespace
