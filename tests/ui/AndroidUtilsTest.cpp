/*
 * Checks the installed-app query and the vibration calls against a fake platform bridge. The
 * fixture makes the fake the current bridge, so static calls on AndroidUtils and Vibration end in
 * its launchable set or its recording vectors. Queries are judged by their answer together with
 * the log lines they leave, and failures are produced by making the fake throw.
 */
#include "ui/utils/AndroidUtils.h"

#include "support/EngineFixture.h"
#include "ui/utils/AndroidBridge.h"
#include "ui/utils/Vibration.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
using Corvane::Utils::UI::AndroidBridge;
using Corvane::Utils::UI::AndroidUtils;
using Corvane::Utils::UI::Vibration;

/// Packages with a launcher entry, a package whose query throws, and the vibrations asked for.
class FakeBridge final : public AndroidBridge {
 public:
  bool HasLaunchIntentForPackage(std::string_view packageId) override {
    // Thrown before the lookup, so this id fails whatever launchable holds.
    if (packageId == "com.broken") throw std::runtime_error("package manager died");
    return launchable.contains(std::string(packageId));
  }
  void Vibrate(std::int64_t milliseconds) override {
    if (failVibration) throw std::runtime_error("no vibrator");
    durations.push_back(milliseconds);
  }
  void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) override {
    if (failVibration) throw std::runtime_error("no vibrator");
    patterns.push_back(pattern);
    repeats.push_back(repeat);
  }

  std::set<std::string> launchable{"com.example.game"};
  bool failVibration = false;
  std::vector<std::int64_t> durations;
  std::vector<std::vector<std::int64_t>> patterns;
  std::vector<int> repeats;
};

class AndroidUtilsTest : public testing_support::EngineFixture {
 protected:
  // Members are built before this body runs, so the bridge exists by the time its address is
  // handed out.
  AndroidUtilsTest() {
    AndroidBridge::SetCurrent(&bridge);
    Vibration::ResetForTests();
  }
  // This body runs before bridge is destroyed, so the current pointer is cleared while the object
  // is still alive.
  ~AndroidUtilsTest() override {
    AndroidBridge::SetCurrent(nullptr);
    Vibration::ResetForTests();
  }
  FakeBridge bridge;
};

TEST_F(AndroidUtilsTest, IsAppInstalledAnswersFromTheLaunchIntent) {
  const struct {
    const char* package;
    bool installed;
    std::vector<std::string> lines;
  } cases[] = {
      {"com.example.game", true, {}},
      {"com.example.other", false, {"com.example.other not installed"}},
      {"com.broken", false, {"exceptionpackage manager died", "com.broken not installed"}},
  };
  // A query that throws logs two lines in this order: the exception text joined straight onto its
  // prefix, then the same line as a plain miss.
  for (const auto& [package, installed, lines] : cases) {
    Logs().Clear();
    EXPECT_EQ(AndroidUtils::IsAppInstalled(package), installed) << package;
    std::vector<std::string> logged;
    for (const auto& entry : Logs().Entries()) logged.push_back(entry.message);
    EXPECT_EQ(logged, lines) << package;
  }
}

TEST_F(AndroidUtilsTest, VibrationForwardsBothFormsAndSwallowsFailures) {
  Vibration::Vibrate(40);
  Vibration::Vibrate({0, 100, 50, 100}, -1);
  EXPECT_EQ(bridge.durations, (std::vector<std::int64_t>{40}));
  // Stops the test here if nothing was recorded, since the next lines index element 0.
  ASSERT_EQ(bridge.patterns.size(), 1u);
  EXPECT_EQ(bridge.patterns[0], (std::vector<std::int64_t>{0, 100, 50, 100}));
  EXPECT_EQ(bridge.repeats[0], -1);

  bridge.failVibration = true;
  EXPECT_NO_THROW(Vibration::Vibrate(10));
  EXPECT_NO_THROW(Vibration::Vibrate({10}, 0));
}
}  // namespace
