/*
 * Tests what log calls deliver to capture objects and to stderr. A LogCapture receives entries
 * from its construction to its destruction, several can listen at once, and one built with true
 * also silences stderr for as long as it lives. The tests therefore use nested scopes to control
 * who is listening.
 */
#include "engine/diagnostics/Log.h"
#include "engine/diagnostics/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {
// Not derived from std::exception, so it has no message to log.
struct CustomFailure {};

TEST(LogTests, CaptureRecordsLevelsAndMessagesInOrder) {
  LogCapture capture;
  // With no arguments the text isn't treated as a format string, so braces need no escaping.
  Log::Info("plain {braces} stay");
  Log::Warning("slot {} of {}", 3, "five");
  Log::Error(std::string("error text"));
  Log::Exception(std::runtime_error("boom"));

  const std::vector<LogEntry> entries = capture.Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].level, LogLevel::Info);
  EXPECT_EQ(entries[0].message, "plain {braces} stay");
  EXPECT_EQ(entries[1].level, LogLevel::Warning);
  EXPECT_EQ(entries[1].message, "slot 3 of five");
  EXPECT_EQ(entries[2].level, LogLevel::Error);
  EXPECT_EQ(entries[3].level, LogLevel::Exception);
  EXPECT_EQ(entries[3].message, "std::runtime_error: boom");

  EXPECT_TRUE(capture.Contains("of five"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "error"));
  EXPECT_FALSE(capture.Contains(LogLevel::Info, "error"));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
  capture.Clear();
  EXPECT_TRUE(capture.Entries().empty());
}

TEST(LogTests, CapturedExceptionPointers) {
  LogCapture capture;
  Log::Exception(std::make_exception_ptr(std::out_of_range("index 7")));
  Log::Exception(std::make_exception_ptr(CustomFailure{}));
  // An empty pointer is ignored, so three calls leave two entries.
  Log::Exception(std::exception_ptr{});

  const std::vector<LogEntry> entries = capture.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].message, "std::out_of_range: index 7");
  EXPECT_EQ(entries[1].message, "unknown exception");
  EXPECT_EQ(capture.Count(LogLevel::Exception), 2u);
}

TEST(LogTests, StderrLinesAndMuting) {
  // The rest depends on stderr being unmuted at the start, or the first warning would be missing
  // from the captured text.
  ASSERT_FALSE(Log::IsStderrMuted());
  testing::internal::CaptureStderr();
  Log::Warning("visible");
  {
    LogCapture muting(true);
    EXPECT_TRUE(Log::IsStderrMuted());
    Log::Error("hidden");
    {
      // Doesn't mute by itself, but doesn't lift the outer muting either. Both captures receive
      // the next entry, so the outer holds 2 and the inner 1.
      LogCapture listening(false);
      Log::Info("hidden too");
      EXPECT_EQ(muting.Entries().size(), 2u);
      EXPECT_EQ(listening.Entries().size(), 1u);
    }
    EXPECT_TRUE(Log::IsStderrMuted());
  }
  EXPECT_FALSE(Log::IsStderrMuted());
  Log::Exception(std::logic_error("shown"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] visible\n[exception] std::logic_error: shown\n");
}

// The inner capture stops listening when its scope ends, and this must leave the outer one
// registered: it gets both entries.
TEST(LogTests, RemovedCaptureReceivesNothingMore) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::Info("both");
  }
  Log::Info("outer only");
  EXPECT_EQ(outer.Entries().size(), 2u);
}

TEST(LogTests, EntriesFromManyThreadsAreAllRecordedWhole) {
  LogCapture capture;
  constexpr int threadCount = 4;
  constexpr int perThread = 500;
  std::vector<std::thread> threads;
  // The thread number is captured by value, because the loop variable changes while the threads
  // run.
  for (int t = 0; t < threadCount; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < perThread; ++i) Log::Info("thread {} entry {}", t, i);
    });
  // All writers must have finished before the entries are counted: 4 threads with 500 each make
  // 2000.
  for (std::thread& thread : threads) thread.join();

  const std::vector<LogEntry> entries = capture.Entries();
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(threadCount * perThread));
  // Looks for each thread's last entry, such as "thread 0 entry 499", as one unbroken text;
  // interleaved writes would split it.
  for (int t = 0; t < threadCount; ++t)
    EXPECT_TRUE(capture.Contains("thread " + std::to_string(t) + " entry " + std::to_string(perThread - 1)));
}
}  // namespace
}  // namespace engine
