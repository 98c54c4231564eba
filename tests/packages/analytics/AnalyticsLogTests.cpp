/*
 * Checks the local analytics file, to which two analytics front ends and direct writes append one
 * JSON object per line. Events are reported, and then the file is compared as raw text or read
 * back through the log's own reader. The tests cover the exact line format, a line broken off in
 * the middle, a path that cannot be written and collection being switched off. The file lies in
 * the platform's data folder, and a test that reads it before writing expects it to be empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/diagnostics/LogLevel.h"
#include "packages/analytics/AnalyticsLog.h"
#include "packages/analytics/AppMetrica.h"
#include "packages/analytics/FirebaseAnalytics.h"
#include "support/EngineFixture.h"

namespace {

using packages::analytics::AnalyticsLog;
using packages::analytics::AppMetrica;

class AnalyticsLogTest : public testing_support::EngineFixture {
 protected:
  // Opened in binary so that line endings are compared exactly as written.
  static std::string FileText() {
    std::ifstream file(AnalyticsLog::Path(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(AnalyticsLogTest, EachEventIsOneJsonLineInTheDataFolderAndReadsBack) {
  EXPECT_EQ(AnalyticsLog::Path(), std::filesystem::path(Platform().PersistentDataPath()) / "analytics.jsonl");
  EXPECT_TRUE(AnalyticsLog::ReadAll().empty());

  // The device clock is set before each event because its time is written into the line, in UTC
  // and to the second.
  Platform().SetDeviceUnixTime(1798362057);
  AppMetrica::Instance().ReportEvent("rewarded_ad_success");
  Platform().SetDeviceUnixTime(1798362058);
  // The quotes and the line break in the note have to be escaped, or the event would spread over
  // two lines and neither would parse.
  AnalyticsLog::Write("firebase", "level_win", engine::Json{{"level", "3"}, {"note", "a \"quoted\"\nline"}});

  EXPECT_EQ(FileText(),
            "{\"time\":\"2026-12-27T09:00:57Z\",\"backend\":\"appmetrica\",\"event\":\"rewarded_ad_success\","
            "\"params\":{}}\n"
            "{\"time\":\"2026-12-27T09:00:58Z\",\"backend\":\"firebase\",\"event\":\"level_win\","
            "\"params\":{\"level\":\"3\",\"note\":\"a \\\"quoted\\\"\\nline\"}}\n");
  const std::vector<engine::Json> lines = AnalyticsLog::ReadAll();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["params"]["note"], "a \"quoted\"\nline");
}

TEST_F(AnalyticsLogTest, ALineCutShortIsSkippedAndLaterEventsStillLand) {
  AppMetrica::Instance().ReportEvent("first");
  {
    // The inner block closes the stream, so the cut text is in the file before the next event is
    // appended. It has no line break, which is why the next event joins it.
    std::ofstream file(AnalyticsLog::Path(), std::ios::binary | std::ios::app);
    file << "{\"time\":\"2026-";
  }
  // The next event starts on the cut line; that line is lost, the event after it is whole.
  AppMetrica::Instance().ReportEvent("second");
  AppMetrica::Instance().ReportEvent("third");
  std::vector<std::string> events;
  for (const engine::Json& line : AnalyticsLog::ReadAll()) events.push_back(line["event"]);
  EXPECT_EQ(events, (std::vector<std::string>{"first", "third"}));
}

TEST_F(AnalyticsLogTest, AFileThatCannotBeWrittenDropsTheEventsAndSaysSoOnce) {
  std::filesystem::create_directories(AnalyticsLog::Path());  // a folder where the file should be
  AppMetrica::Instance().ReportEvent("lost");
  AppMetrica::Instance().ReportEvent("lost again");
  // Two events were lost but one error is logged, so a lasting failure does not flood the log.
  EXPECT_EQ(Logs().Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Error, "Cannot write the analytics file"));
  EXPECT_TRUE(AnalyticsLog::ReadAll().empty());
}

TEST_F(AnalyticsLogTest, FirebaseWritesItsEventsAndUserOnlyWhileCollectionIsEnabled) {
  using packages::analytics::DependencyStatus;
  using packages::analytics::FirebaseAnalytics;
  FirebaseAnalytics& firebase = FirebaseAnalytics::Instance();
  // Starts at a value other than the expected one, so the check proves that the callback ran, and
  // that it ran inside the call.
  DependencyStatus status = DependencyStatus::Other;
  firebase.CheckDependencies([&status](DependencyStatus answer) { status = answer; });
  EXPECT_EQ(status, DependencyStatus::Available);

  firebase.SetUserId("player-1");
  firebase.SetUserProperty("sign_up_method", "Google");
  firebase.LogEvent("level_win", "level", "3");
  firebase.SetAnalyticsCollectionEnabled(false);
  firebase.LogEvent("level_lose", "level", "4");
  firebase.SetUserId("player-2");
  // Turning collection back on must not bring back what was reported while it was off: neither the
  // lost level nor the second user id is in the file.
  firebase.SetAnalyticsCollectionEnabled(true);

  std::vector<engine::Json> written;
  // Each line is taken by value because fields are erased from it. The time is removed since this
  // test does not set the clock, and the backend has just been checked.
  for (engine::Json line : AnalyticsLog::ReadAll()) {
    EXPECT_EQ(line["backend"], "firebase");
    line.erase("time");
    line.erase("backend");
    written.push_back(line);
  }
  EXPECT_EQ(written, (std::vector<engine::Json>{
                         {{"event", "user_id"}, {"params", {{"id", "player-1"}}}},
                         {{"event", "user_property"}, {"params", {{"name", "sign_up_method"}, {"value", "Google"}}}},
                         {{"event", "level_win"}, {"params", {{"level", "3"}}}},
                     }));
}

}  // namespace
