/*
 * Checks the text helpers behind UI labels: clock-style timers, durations in one unit,
 * multipliers, and a label bound to an event. The formatting tests are mostly tables of input and
 * expected text run through one loop, so a new case is a new row. Duration tests pass their own
 * translation table in, so the wording is fixed by the test. The last test alone uses the engine
 * fixture, because it needs a real label to write to and destroy.
 */
#include "ui/utils/UIExtentions.h"

#include "FakeLocalization.h"
#include "core/events/StatefulEvent.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {
using Corvane::Utils::UI::TimeSpan;
using Corvane::Utils::UI::UIExtentions;
using namespace std::chrono_literals;

struct TimerCase {
  TimeSpan span;
  std::string text;
};

TEST(UIExtentionsTest, TimerStringPicksTheFormatByTheWholeSpan) {
  const TimerCase cases[] = {
      {0s, "00:00"},
      {59s, "00:59"},
      {59s + 999ms, "00:59"},  // parts of a second are dropped
      {1h, "01:00:00"},
      {24h - 1s, "23:59:59"},
      {24h, "01d00h"},
      {24h + 5h + 30min, "01d05h"},
      {100 * 24h + 2h, "100d02h"},
      {-1s, "00:-01"},
      {-61s, "-01:-01"},
  };
  for (const auto& [span, text] : cases) EXPECT_EQ(UIExtentions::ToTimerString(span), text) << span.count();
}

TEST(UIExtentionsTest, TimerStringOfSecondsRoundsTheFloatFormToMilliseconds) {
  EXPECT_EQ(UIExtentions::ToTimerString(std::int64_t{3600}), "01:00:00");
  EXPECT_EQ(UIExtentions::ToTimerString(std::int64_t{86'399}), "23:59:59");
  EXPECT_EQ(UIExtentions::ToTimerString(59.9996f), "01:00");  // 59999.6 ms rounds up to a whole minute
  // 59999.4 ms rounds down to 59999 ms, and the whole seconds of that are 59.
  EXPECT_EQ(UIExtentions::ToTimerString(59.9994f), "00:59");
  EXPECT_EQ(UIExtentions::ToTimerString(-0.5f), "00:00");  // the minus sign belongs to numbers, not to zero
}

TEST(UIExtentionsTest, DurationStringNamesTheLargestWholeUnit) {
  ui_tests::FakeLocalization local(
      {{"#days", "{0} d"}, {"#hours", "{0} h"}, {"#minutes", "{0} min"}, {"#seconds", "{0} s"}, {"#ago", "ago"}});
  const TimerCase cases[] = {
      {59s, "59 s"}, {60s, "1 min"}, {90min, "1 h"}, {24h + 23h, "1 d"}, {0s, "0 s"}, {25h + 61min, "1 d"},
  };
  for (const auto& [span, text] : cases) EXPECT_EQ(UIExtentions::ToDurationString(span, local), text);
  EXPECT_EQ(UIExtentions::ToDurationString(119.9f, local), "1 min");
  EXPECT_EQ(UIExtentions::ToDurationString(std::int64_t{7200}, local), "2 h");
  EXPECT_EQ(UIExtentions::ToTimeAgoString(3h, local), "3 h ago");
}

// A missing text falls back to its key. The key has no {0} in it, so the number 5 does not appear.
TEST(UIExtentionsTest, DurationStringWithoutTextsShowsTheKeys) {
  ui_tests::FakeLocalization empty({});
  EXPECT_EQ(UIExtentions::ToTimeAgoString(5s, empty), "#seconds #ago");
}

// Exact zero gives an empty string, while 0.04 keeps its prefix and reads "x 0.0". The decimal is
// chosen by the input, not by the rounded result, so 2.96 becomes "x 3.0" and 3 becomes "x 3".
TEST(UIExtentionsTest, MultiplierStringShowsOneDecimalOnlyForFractions) {
  const struct {
    float multiplier;
    std::string text;
  } cases[] = {
      {0.0f, ""},
      {3.0f, "x 3"},
      {2.0f, "x 2"},
      {1.5f, "x 1.5"},
      {0.25f, "x 0.3"},
      {1.15f, "x 1.2"},  // cut to seven digits (1.150000) before the halves are rounded away from zero
      {2.96f, "x 3.0"},
      {-1.5f, "x -1.5"},
      {0.04f, "x 0.0"},
      {1e9f, "x 1000000000"},
      {123456792.0f, "x 123456800"},  // whole numbers beyond seven digits keep seven significant ones
  };
  for (const auto& [multiplier, text] : cases) EXPECT_EQ(UIExtentions::ToMultiplierString(multiplier), text);
  EXPECT_EQ(UIExtentions::ToMultiplierString(4), "x 4");
  EXPECT_EQ(UIExtentions::ToMultiplierString(std::int64_t{0}), "");
}

class UIExtentionsTextTest : public testing_support::EngineFixture {};

TEST_F(UIExtentionsTextTest, SubscribeToEventWritesTheValueNowAndOnEveryChange) {
  engine::GameObject* object = engine::GameObject::Create("Label");
  auto* text = object->AddComponent<engine::Text>();
  Corvane::Core::StatefulEvent<Corvane::Core::BigNumber> coins(Corvane::Core::BigNumber(12));

  UIExtentions::SubscribeToEvent(text, coins);
  EXPECT_EQ(text->GetText(), "12");
  coins.SetValue(Corvane::Core::BigNumber(345));
  EXPECT_EQ(text->GetText(), Corvane::Core::BigNumber(345).ToString());

  // Destroyed immediately, so the label is gone before the next value is set, without a frame in
  // between.
  engine::Object::DestroyImmediate(object);
  coins.SetValue(Corvane::Core::BigNumber(7));  // the destroyed label is no longer written
}
}  // namespace
