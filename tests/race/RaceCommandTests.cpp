#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace race_tests {
namespace {

// The game executable sits beside the test programs' folder in the build tree.
std::filesystem::path GameExecutable() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "leaprun" / "leaprun";
}

struct GameRun {
  int code = -1;
  std::string out;
};

GameRun RunGame(const std::string& arguments) {
  GameRun run;
  const std::string command = GameExecutable().string() + " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.out += buffer.data();
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class RaceCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the leaprun target first: " << GameExecutable();
  }
};

TEST_F(RaceCommandTest, HeadlessRaceOnTheTestLevelPrintsTheRaceEvents) {
  const GameRun run = RunGame("race --headless --seed 3 --taps 3 --seconds 8");
  ASSERT_EQ(run.code, 0) << run.out;
  // The matchmaking ends at once in frame 2; the countdown waits for that frame's end, then 3.5 s.
  EXPECT_NE(run.out.find("[   0.033] StartSearching\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("] LevelCreated TestLevel(Clone)\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[   3.550] GameStarted\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[   6.550] tap 1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Player1 OnGround -> OnAir"), std::string::npos) << "the tap jumped: " << run.out;
  // The jump clears the hurdle, so the player reaches the finish first; the computer racers, with no hint before the
  // hurdle, stand at it until their brain taps again, and follow.
  EXPECT_NE(run.out.find("] LapFinished Player1 lap 1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("] Player1 laps=1"), std::string::npos) << run.out;
  EXPECT_LT(run.out.find("] LapFinished Player1 lap 1\n"), run.out.find("] LapFinished Rival 1 lap 1\n")) << run.out;
  EXPECT_NE(run.out.find("] LapFinished Rival 1 lap 1\n"), std::string::npos) << run.out;
}

TEST_F(RaceCommandTest, SameSeedGivesTheSameRun) {
  const GameRun first = RunGame("race --seed 11 --taps 3,3.2 --seconds 6");
  const GameRun second = RunGame("race --seed 11 --taps 3,3.2 --seconds 6");
  ASSERT_EQ(first.code, 0);
  EXPECT_EQ(first.out, second.out);
}

TEST_F(RaceCommandTest, WithoutATapThePlayerStopsAtTheHurdle) {
  const GameRun noTaps = RunGame("race --taps '' --seconds 6");
  ASSERT_EQ(noTaps.code, 0);
  EXPECT_EQ(noTaps.out.find("LapFinished"), std::string::npos) << noTaps.out;
  EXPECT_NE(noTaps.out.find("] Player1 laps=0 x=24.00"), std::string::npos) << noTaps.out;
}

TEST_F(RaceCommandTest, UnknownOptionPrintsTheUsage) {
  const GameRun run = RunGame("race --fast");
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.out.find("usage: leaprun race"), std::string::npos);
}

}  // namespace
}  // namespace race_tests
