/*
 * Pins the JSON text and checksum of progress records, the progress total computed from them, and
 * the ordering of version strings. The first two tests share one set of records, so changing that
 * set changes the expected text, the digests and the total together.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "packages/backend_client/ProgressRecords.h"

namespace {

using namespace Corvane::SharedData;

// The digests below were made apart from this code, with the OpenSSL command line:
//   printf '%s' "$JSON" | openssl dgst -md5 -binary | base64
ProgressData GoldenRecords() {
  ProgressData data;
  AchievementData runner;
  runner.steps = {{true, 10}, {false, 7}};
  runner.currentStep = 1;
  runner.id = "runner";
  data.achievements.push_back(runner);
  data.quests.push_back({1766800000, "daily_jumps", false, 8, 2});
  // The name holds UTF-8 bytes to show that they enter the JSON unescaped. The literal is split
  // before the "e" because a hex escape takes in every hex digit that follows, and "e" would
  // become part of \x9F.
  data.quests.push_back({0,
                         "Gr\xC3\xBC\xC3\x9F"
                         "e",
                         true, 0, 0});
  return data;
}

TEST(ProgressRecords, TheChecksumIsTheBase64OfTheMd5OfTheCompactJson) {
  const ProgressData data = GoldenRecords();
  EXPECT_EQ(engine::JsonUtility::ToJson(data),
            R"({"achievements":[{"steps":[{"rewardClaimed":true,"progress":10},{"rewardClaimed":false,"progress":7}],)"
            R"("currentStep":1,"id":"runner"}],"quests":[{"unlockTimestamp":1766800000,"id":"daily_jumps",)"
            R"("rewardClaimed":false,"progress":8,"completedTimesAmount":2},{"unlockTimestamp":0,)"
            "\"id\":\"Gr\xC3\xBC\xC3\x9F"
            R"(e","rewardClaimed":true,"progress":0,"completedTimesAmount":0}]})");
  EXPECT_EQ(ProgressChecksumOf(data), "X4xhthCYyUJYqNjs89xViQ==");
  EXPECT_EQ(ProgressChecksumOf(ProgressData{}), "vJ+AacOJ3Pcq0ZABko5lug==");
  // Writing, reading and writing again must give the same bytes, because the checksum depends on
  // the exact text.
  EXPECT_EQ(ProgressChecksumOf(engine::JsonUtility::FromJson<ProgressData>(engine::JsonUtility::ToJson(data))),
            ProgressChecksumOf(data))
      << "a record read back from its text has the same checksum";
}

TEST(ProgressRecords, TheTotalCountsStepsClaimsAndConfiguredQuests) {
  const ProgressData data = GoldenRecords();
  // Only "daily_jumps" has a target. The second quest adds nothing, although its reward is
  // claimed.
  auto targets = [](const std::string& id) -> std::optional<std::int32_t> {
    if (id == "daily_jumps") return 10;
    return std::nullopt;
  };
  // Steps: (10 + 1 + 1) + (7 + 1); the configured quest: 8 + 2 × 10 + 10; the other quest has no settings.
  EXPECT_EQ(TotalProgressOf(data.achievements, data.quests, targets), 20 + 38);
  EXPECT_EQ(TotalProgressOf({}, {}, targets), 0);
}

TEST(ProgressRecords, VersionsCompareNumberByNumber) {
  struct Case {
    const char* a;
    const char* b;
    std::optional<int> order;
  };
  // Parts compare as numbers, so 1.10 is above 1.9, and missing parts count as zero, so 1.4 equals
  // 1.4.0. Leading zeros are accepted. Empty text, an empty part, a sign or a letter gives no
  // order at all.
  const Case cases[] = {
      {"1.10", "1.9", 1},
      {"1.9", "1.10", -1},
      {"1.4", "1.4", 0},
      {"1.5", "1.4", 1},
      {"1.4", "1.4.0", 0},
      {"2", "1.99", 1},
      {"1.4.1", "1.4", 1},
      {"01.4", "1.4", 0},
      {"1.4b", "1.4", std::nullopt},
      {"", "1", std::nullopt},
      {"1..2", "1.2", std::nullopt},
      {"-1", "1", std::nullopt},
      {"1.", "1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    const std::optional<int> order = CompareVersions(c.a, c.b);
    ASSERT_EQ(order.has_value(), c.order.has_value());
    if (order) {
      // Only the sign of the result is fixed, so it is reduced to -1, 0 or 1 before the
      // comparison.
      EXPECT_EQ(*order < 0 ? -1 : (*order > 0 ? 1 : 0), *c.order);
    }
  }
}

}  // namespace
