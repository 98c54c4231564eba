#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/FakePlatform.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using engine::KeyValueStore;

constexpr int keysPerRound = 24;
constexpr int trials = 250;

int IntValue(int round, int key) { return round * 1000 + key; }
float FloatValue(int round, int key) { return static_cast<float>(round) + static_cast<float>(key) * 0.125f; }

// Long enough to span several database pages; its content names its round and key, so a stale or torn value shows.
std::string TextValue(int round, int key) {
  const std::size_t length = 64 + static_cast<std::size_t>((round * 37 + key * 101) % 6000);
  std::string text = std::to_string(round) + ":" + std::to_string(key) + ":";
  while (text.size() < length) text += static_cast<char>('a' + (round + key + static_cast<int>(text.size())) % 26);
  return text;
}

// The child: continues from the last saved round, writing every key of each round and then saving, and reports each
// round on the pipe once its save has returned. It runs until it is killed.
[[noreturn]] void WriteRoundsUntilKilled(const std::filesystem::path& file, int reportFd) {
  try {
    KeyValueStore store(file);
    for (int round = store.GetInt("round") + 1;; ++round) {
      for (int key = 0; key < keysPerRound; ++key) {
        const std::string suffix = std::to_string(key);
        store.SetInt("int_" + suffix, IntValue(round, key));
        store.SetString("text_" + suffix, TextValue(round, key));
        store.SetFloat("float_" + suffix, FloatValue(round, key));
        if (key % 8 == 7)
          store.DeleteKey("scratch");
        else
          store.SetString("scratch", TextValue(round, keysPerRound + key));
      }
      store.SetInt("round", round);
      store.Save();
      if (::write(reportFd, &round, sizeof round) != static_cast<ssize_t>(sizeof round)) ::_exit(3);
    }
  } catch (...) {
    ::_exit(2);
  }
}

// Kills a writer at random moments, in the middle of its bursts of writes and saves, then reopens the store: it must
// hold exactly the state of the last round whose save completed (or of the next one, when the kill came after that
// save but before its report), every value whole.
TEST(KeyValueStoreCrashTest, AKilledWriterLosesNoSavedValueAndLeavesNoneHalfWritten) {
  engine::FakePlatform platform;  // only for its temporary folder
  const std::filesystem::path file = std::filesystem::path(platform.PersistentDataPath()) / "prefs.sqlite";
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  int lastSaved = 0;
  int torn = 0;

  for (int trial = 0; trial < trials; ++trial) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      WriteRoundsUntilKilled(file, fds[1]);
    }
    ::close(fds[1]);

    int reported = lastSaved;
    int round = 0;
    // Let it reach its first save so every trial crashes a running writer, then kill it after a random delay.
    ASSERT_EQ(::read(fds[0], &round, sizeof round), static_cast<ssize_t>(sizeof round)) << "writer died early";
    reported = round;
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    while (::read(fds[0], &round, sizeof round) == static_cast<ssize_t>(sizeof round)) reported = round;
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);

    KeyValueStore store(file);
    const int saved = store.GetInt("round");
    ASSERT_GE(saved, reported) << "a saved round was lost in trial " << trial;
    ASSERT_LE(saved, reported + 1) << "trial " << trial;
    for (int key = 0; key < keysPerRound; ++key) {
      const std::string suffix = std::to_string(key);
      if (store.GetInt("int_" + suffix) != IntValue(saved, key) ||
          store.GetString("text_" + suffix) != TextValue(saved, key) ||
          store.GetFloat("float_" + suffix) != FloatValue(saved, key)) {
        ++torn;
      }
    }
    EXPECT_FALSE(store.HasKey("scratch")) << "round " << saved;  // the last write of a round deletes it
    lastSaved = saved;
  }
  EXPECT_EQ(torn, 0);
  std::cout << "[ crash ] " << trials << " trials, " << lastSaved << " rounds saved\n";
  ::testing::Test::RecordProperty("crashTrials", trials);
}

}  // namespace
