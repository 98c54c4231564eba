/*
 * Checks helpers for collections, dependency sorting, paths, numbers, geometry and the clipboard,
 * mostly by small inputs with known results. Tests that use the engine's random numbers or its
 * platform run on the engine fixture; the others are pure computations and do without it. Random
 * results are checked by counting many draws against a wide tolerance.
 */
#include "core/utils/ExtentionMethods.h"
#include "core/utils/FileHelper.h"
#include "core/utils/GeometryHelper.h"

#include "engine/platform/Application.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Corvane::Core;

namespace {
class ExtentionMethodsTest : public testing_support::EngineFixture {};

// A minimal copyable item: its only state is the amount, so a changed amount shows whether two
// pointers share an object.
struct Reward : IDeepCopy<Reward> {
  explicit Reward(int amount) : amount(amount) {}
  std::shared_ptr<Reward> DeepCopy() const override { return std::make_shared<Reward>(amount); }
  int amount;
};
}  // namespace

TEST_F(ExtentionMethodsTest, ShuffleKeepsTheElementsAndSwapsTwoAboutHalfTheTime) {
  int swapped = 0;
  for (int i = 0; i < 2000; ++i) {
    std::vector<int> pair = {1, 2};
    ExtentionMethods::Shuffle(pair);
    swapped += pair[0] == 2 ? 1 : 0;
  }
  // With fair swaps the standard deviation is about 22, so a margin of 150 lets chance failures
  // practically never occur.
  EXPECT_NEAR(swapped, 1000, 150);

  std::vector<int> many = {1, 2, 3, 4, 5, 6, 7, 8};
  int array[] = {1, 2, 3};
  ExtentionMethods::Shuffle(many);
  // The span refers to the array itself, so the shuffle works in place on it.
  ExtentionMethods::Shuffle(std::span<int>(array));
  std::sort(many.begin(), many.end());
  std::sort(std::begin(array), std::end(array));
  EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(array[2], 3);
}

TEST_F(ExtentionMethodsTest, ShuffleOfOneElementTakesNoDraw) {
  engine::Random::Seed(5);
  const int expected = engine::Random::Range(0, 1000);
  // Seeding again replays the same sequence. If either shuffle below took a number, the last draw
  // would be the second of the sequence instead of the first.
  engine::Random::Seed(5);
  std::vector<int> single = {9};
  std::vector<int> empty;
  ExtentionMethods::Shuffle(single);
  ExtentionMethods::Shuffle(empty);
  EXPECT_EQ(engine::Random::Range(0, 1000), expected);
  EXPECT_EQ(single, (std::vector<int>{9}));
}

TEST_F(ExtentionMethodsTest, RandomPicksEveryElementAndAnEmptySequenceGivesTheDefault) {
  const std::vector<std::string> names = {"a", "b", "c"};
  std::map<std::string, int> seen;
  for (int i = 0; i < 3000; ++i) ++seen[ExtentionMethods::Random(names)];
  // Each name is expected in a third of the 3000 draws.
  for (const auto& name : names) EXPECT_NEAR(seen[name], 1000, 150) << name;

  EXPECT_EQ(ExtentionMethods::Random(std::vector<std::string>{}), "");
  EXPECT_EQ(ExtentionMethods::Random(std::vector<std::shared_ptr<int>>{}), nullptr);
}

TEST_F(ExtentionMethodsTest, DeepCopyMakesIndependentItems) {
  std::vector<std::shared_ptr<Reward>> rewards = {std::make_shared<Reward>(1), std::make_shared<Reward>(2)};
  auto copies = ExtentionMethods::DeepCopy(rewards);
  ASSERT_EQ(copies.size(), 2u);
  copies[0]->amount = 10;
  EXPECT_EQ(rewards[0]->amount, 1);
  EXPECT_EQ(copies[1]->amount, 2);
  // A null item makes the whole copy fail instead of becoming a null in the result.
  rewards.push_back(nullptr);
  EXPECT_THROW(ExtentionMethods::DeepCopy(rewards), std::invalid_argument);
}

TEST(ExtentionMethodsPlainTest, TopologicalSort) {
  using Graph = std::map<std::string, std::vector<std::string>>;
  // Wraps the sort so that a graph can be written as a map from an item to what it depends on. An
  // item without an entry has no dependencies.
  auto sort = [](Graph graph, std::vector<std::string> source, bool throwOnCycle) {
    return ExtentionMethods::TopologicalSort<std::string>(
        source,
        [graph](const std::string& item) { return graph.count(item) ? graph.at(item) : std::vector<std::string>{}; },
        throwOnCycle);
  };
  using List = std::vector<std::string>;
  EXPECT_EQ(sort({{"a", {"b"}}}, {"a", "b"}, true), (List{"b", "a"}));
  // With cycles tolerated, the walk goes from a to b, meets a again and passes over it. So b is
  // placed first and a after it.
  EXPECT_EQ(sort({{"a", {"b"}}, {"b", {"a"}}}, {"a", "b"}, false), (List{"b", "a"}));
  EXPECT_THROW(sort({{"a", {"b"}}, {"b", {"a"}}}, {"a", "b"}, true), std::runtime_error);
  // Only a is in the source, so the cycle can be found only by following the dependencies.
  EXPECT_THROW(sort({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}, {"a"}, true), std::runtime_error);
  // A diamond visits the shared dependency once; a dependency outside the source is still placed first.
  EXPECT_EQ(sort({{"top", {"left", "right"}}, {"left", {"base"}}, {"right", {"base"}}}, {"top"}, true),
            (List{"base", "left", "right", "top"}));

  int first = 1;
  int second = 2;
  auto withGaps = ExtentionMethods::TopologicalSort<int*>(
      {&first, &second},
      [&](int* item) {
        // The first item depends on nothing and on the second: the null is skipped and the second
        // is still placed ahead.
        return item == &first ? std::vector<int*>{nullptr, &second} : std::vector<int*>{};
      },
      true);
  EXPECT_EQ(withGaps, (std::vector<int*>{&second, &first})) << "empty entries are passed over";
}

TEST(ExtentionMethodsPlainTest, RemoveExtention) {
  // Only the last extension goes, and only if its dot comes after the last slash or backslash. A
  // dot at the very end has no extension behind it and stays.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Configs/BootConfig.asset", "Configs/BootConfig"},
      {"ModuleManifest", "ModuleManifest"},
      {"Folder.v2/File", "Folder.v2/File"},
      {"Folder\\File.txt", "Folder\\File"},
      {"archive.tar.gz", "archive.tar"},
      {"ends.with.dot.", "ends.with.dot."},
      {"", ""},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(ExtentionMethods::RemoveExtention(path), expected) << path;
}

TEST(ExtentionMethodsPlainTest, NumbersAndColours) {
  EXPECT_TRUE(ExtentionMethods::IsValid(1.5f));
  EXPECT_FALSE(ExtentionMethods::IsValid(std::nanf("")));
  EXPECT_FALSE(ExtentionMethods::IsValid(-INFINITY));

  EXPECT_FLOAT_EQ(ExtentionMethods::Remap(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
  // A value outside the source range is not clamped: -1 in a range from 0 to 2 lies at -0.5.
  EXPECT_FLOAT_EQ(ExtentionMethods::Remap(std::int32_t{-1}, 0.0f, 2.0f, 0.0f, 1.0f), -0.5f);
  // A source range of zero width divides by zero, so the result is not a finite number.
  EXPECT_FALSE(ExtentionMethods::IsValid(ExtentionMethods::Remap(1.0f, 3.0f, 3.0f, 0.0f, 1.0f)));

  const engine::Color faded = ExtentionMethods::SetAlpha(engine::Color(0.1f, 0.2f, 0.3f, 1.0f), 0.25f);
  EXPECT_EQ(faded.a, 0.25f);
  EXPECT_EQ(faded.g, 0.2f);

  // A zero divisor gives 0 instead of an infinity.
  EXPECT_EQ(ExtentionMethods::DivideFloat(7, 0, 100), 0.0f);
  // The last argument sets the precision: 100 keeps two decimals.
  EXPECT_FLOAT_EQ(ExtentionMethods::DivideFloat(1, 3, 100), 0.33f);
  EXPECT_EQ(ExtentionMethods::BigPow(1.5f, 1000, 2, 10), 2000) << "(15^2 / 10^2 = 2, truncated first) x 1000";
  // 2 to the power of 10 is 1024, times 3 is 3072.
  EXPECT_EQ(ExtentionMethods::BigPow(2.0f, 3, 10, 1), 3072);
  EXPECT_THROW(ExtentionMethods::BigPow(2.0f, 3, -1, 1), std::out_of_range);

  using Corvane::Helpers::GeometryHelper;
  EXPECT_FLOAT_EQ(GeometryHelper::LookRotation2D({1, 0}, {0, 0}, 0), 0.0f);
  EXPECT_FLOAT_EQ(GeometryHelper::LookRotation2D({0, 1}, {0, 0}, 0), 90.0f);
  // The direction runs from the second point to the first, here to the left, which is 180 degrees.
  // The offset of 10 is added without wrapping the sum to a negative angle.
  EXPECT_FLOAT_EQ(GeometryHelper::LookRotation2D({0, 0}, {1, 0}, 10), 190.0f);
}

TEST_F(ExtentionMethodsTest, CopyToClipboardGoesThroughThePlatform) {
  ExtentionMethods::CopyToClipboard("LEAP-1234");
  EXPECT_EQ(Platform().CopiedTexts(), std::vector<std::string>{"LEAP-1234"});
  EXPECT_EQ(engine::Application::ClipboardText(), "LEAP-1234");
}

TEST_F(ExtentionMethodsTest, StreamingAssetsPathJoinsThePackageAndTheFileName) {
  Platform().SetDataPath("/data/app/com.leaprun.game-1/base.apk");
  // A relative name is appended to the assets folder inside the package, and an empty one gives
  // just that folder. A name that starts with a slash is already a full path and comes back
  // unchanged.
  const struct {
    const char* fileName;
    const char* expected;
  } cases[] = {
      {"levels.bundle", "jar:file:///data/app/com.leaprun.game-1/base.apk/!assets/levels.bundle"},
      {"Bundles/ui.bundle", "jar:file:///data/app/com.leaprun.game-1/base.apk/!assets/Bundles/ui.bundle"},
      {"", "jar:file:///data/app/com.leaprun.game-1/base.apk/!assets/"},
      {"/sdcard/own.bundle", "/sdcard/own.bundle"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileHelper::GetStreamingAssetsPath(c.fileName), c.expected) << c.fileName;
}
