/*
 * Pins down how float colours in 0..1 relate to 8-bit channels, hex text and HSV. Most
 * expectations are literal values worked out by hand; the round-trip tests instead feed one
 * conversion's output to its opposite and look for the starting colour. Parsed colours are
 * compared after conversion to Color32, so that float rounding in the channels doesn't matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/ColorUtility.h"

namespace engine {
namespace {

TEST(Color, ConstructionAndNamedColours) {
  EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
  // A default colour has alpha 0, while the three-channel constructor above fills in alpha 1.
  EXPECT_EQ(Color(), Color::clear);
  EXPECT_EQ(Color::gray, Color(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(Color::white * Color::red, Color::red);
  EXPECT_EQ(Color::red + Color::green, Color(1.0f, 1.0f, 0.0f, 2.0f));  // alpha adds too
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
  EXPECT_EQ(Color::red.WithAlpha(0.25f), Color(1.0f, 0.0f, 0.0f, 0.25f));
  EXPECT_TRUE(Color::Approximately(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.500001f)));
}

TEST(Color, ToHtmlStringClampsScalesAndRounds) {
  struct Case {
    Color color;
    const char* rgb;
    const char* rgba;
  };
  // Channels are clamped to 0..1, scaled by 255 and then rounded: 0.2 gives 51, hex 33, and 0.999
  // gives 254.7, which rounds to 255. Truncation would print FE there.
  const Case cases[] = {
      {Color::white, "FFFFFF", "FFFFFFFF"},
      {Color::clear, "000000", "00000000"},
      {Color(0.2f, 0.4f, 0.6f, 0.8f), "336699", "336699CC"},
      {Color(1.0f, 0.5f, 0.0f, 1.0f), "FF8000", "FF8000FF"},                       // 127.5 rounds to the even 128
      {Color(2.0f, -1.0f, 0.999f, 5.0f), "FF00FF", "FF00FFFF"},                    // out-of-range channels clamp
      {Color(10.0f / 255.0f, 171.0f / 255.0f, 1.0f, 0.0f), "0AABFF", "0AABFF00"},  // upper-case, two digits
      {Color::yellow, "FFEB04", "FFEB04FF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(c.color), c.rgb);
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(c.color), c.rgba);
  }
  // A NaN channel has no order relative to 0 or 1, so clamping needs a defined outcome for it; it
  // prints as 00.
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(std::nanf(""), 0.0f, 0.0f)), "000000");
}

TEST(Color, TryParseHtmlStringAcceptsHexFormsAndNames) {
  struct Case {
    const char* text;
    Color32 expected;
  };
  // Short forms double each digit: F80 becomes FF, 88, 00, or 255, 136, 0, and a fourth digit C
  // becomes CC, or 204. Without alpha digits the colour is opaque. Digits and names ignore case.
  const Case cases[] = {
      {"#F80", {255, 136, 0, 255}},      {"#f80c", {255, 136, 0, 204}},       {"#FF8800", {255, 136, 0, 255}},
      {"#ff880080", {255, 136, 0, 128}}, {"red", {255, 0, 0, 255}},           {"RED", {255, 0, 0, 255}},
      {"grey", {128, 128, 128, 255}},    {"lightblue", {173, 216, 230, 255}},
  };
  for (const Case& c : cases) {
    Color parsed;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, parsed)) << c.text;
    EXPECT_EQ(Color32(parsed), c.expected) << c.text;
  }
}

TEST(Color, TryParseHtmlStringRejectsMalformedTextAndKeepsTheColour) {
  // Covers a missing #, digit counts other than 3, 4, 6 or 8, non-hex characters, an inner or
  // leading space, and a name with an extra letter.
  const char* rejected[] = {"",           "#",       "FF0000",  "#12",  "#12345", "#1234567",
                            "#123456789", "#GG0000", "#FF 000", "redd", " red",   "#FF0000FFFF"};
  for (const char* text : rejected) {
    // Starts from a known colour so that a failed parse which still writes to its output is
    // caught.
    Color color = Color::blue;
    EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, color)) << text;
    EXPECT_EQ(color, Color::blue) << text;
  }
}

TEST(Color, HexRoundTripsEveryByteValue) {
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    // The channels run in different directions and at different speeds, so swapped channels show
    // up. For value 10 they are 10, 245, 10, 5, printed as 0AF50A05.
    const Color32 original{byte, static_cast<std::uint8_t>(255 - value), byte, static_cast<std::uint8_t>(value / 2)};
    Color parsed;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(original), parsed));
    ASSERT_EQ(Color32(parsed), original) << value;
  }
}

TEST(Color, Color32ConversionsAndLerp) {
  EXPECT_EQ(Color32(Color(0.5f, 1.0f, -0.2f, 1.2f)), Color32(128, 255, 0, 255));
  const Color back = Color32(51, 102, 153, 255);
  EXPECT_FLOAT_EQ(back.r, 0.2f);
  EXPECT_FLOAT_EQ(back.a, 1.0f);
  // Byte interpolation truncates: 127.5 becomes 127, whereas converting a float channel of 0.5
  // above rounds to 128.
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 0.5f), Color32(127, 127, 127, 127));
  // 100 * 3 = 300 saturates at 255; a plain byte cast would wrap to 44.
  EXPECT_EQ(Color32::LerpUnclamped({0, 0, 0, 0}, {100, 100, 100, 100}, 3.0f), Color32(255, 255, 255, 255));
}

TEST(Color, HsvConversionsRoundTrip) {
  EXPECT_EQ(Color::HSVToRGB(0.0f, 1.0f, 1.0f), Color::red);
  // Hue is a fraction of a full turn, so 1/3 stands for 120 degrees.
  EXPECT_TRUE(Color::Approximately(Color::HSVToRGB(1.0f / 3.0f, 1.0f, 1.0f), Color::green));
  EXPECT_EQ(Color::HSVToRGB(0.5f, 0.0f, 0.25f), Color(0.25f, 0.25f, 0.25f));
  float h = 0.0f, s = 0.0f, v = 0.0f;
  // Largest channel 0.5 and smallest 0 give value 0.5 and saturation 1; the hue is 60 * 0.25 / 0.5
  // = 30 degrees.
  Color::RGBToHSV(Color(0.5f, 0.25f, 0.0f), h, s, v);
  EXPECT_NEAR(h, 30.0f / 360.0f, 1e-6f);
  EXPECT_FLOAT_EQ(s, 1.0f);
  EXPECT_FLOAT_EQ(v, 0.5f);
  const Color original(0.3f, 0.7f, 0.55f);
  Color::RGBToHSV(original, h, s, v);
  EXPECT_TRUE(Color::Approximately(Color::HSVToRGB(h, s, v), original));
  // With the last argument false, a value of 2 is limited to 1.
  EXPECT_EQ(Color::HSVToRGB(0.0f, 1.0f, 2.0f, false), Color::red);
}

}  // namespace
}  // namespace engine
