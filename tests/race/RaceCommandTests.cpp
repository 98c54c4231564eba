#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace race_tests {
namespace {

namespace fs = std::filesystem;

// The game executables sit beside the test programs' folder in the build tree.
fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }
fs::path GameExecutable() { return BuildDir() / "app" / "leaprun" / "leaprun"; }
fs::path ToolsExecutable() { return BuildDir() / "app" / "tools" / "leaprun-tools"; }

struct GameRun {
  int code = -1;
  std::string out;
};

GameRun RunProgram(const std::string& command) {
  GameRun run;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.out += buffer.data();
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Runs the game with its persistent data in a folder of this test, so that no test reads or writes the player's.
class RaceCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(GameExecutable())) << "build the leaprun target first: " << GameExecutable();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir_ = fs::temp_directory_path() / ("leaprun-race-command-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
  }
  void TearDown() override { fs::remove_all(dataDir_); }

  GameRun RunGame(const std::string& arguments, const std::string& environment = "") const {
    return RunProgram("LEAPRUN_DATA_DIR='" + dataDir_.string() + "' " + environment + " " + GameExecutable().string() +
                      " " + arguments);
  }
  fs::path StoreFile() const { return dataDir_ / "prefs.sqlite"; }

  fs::path dataDir_;
};

/// The time of the first event line that ends with `event`, −1 when none does.
double TimeOf(const std::string& out, const std::string& event) {
  const size_t at = out.find("] " + event + "\n");
  if (at == std::string::npos) return -1.0;
  const size_t open = out.rfind('[', at);
  return std::stod(out.substr(open + 1, at - open - 1));
}

// The program starts without the libraries only a window, a video, a notification or the network needs: each is
// loaded when first used, and a headless race uses none of them. A direct call added to any of them would map it
// (and what it depends on) at every start again.
TEST_F(RaceCommandTest, TheProgramStartsWithoutTheLibrariesAHeadlessRaceDoesNotUse) {
  const GameRun libraries = RunProgram("LD_TRACE_LOADED_OBJECTS=1 " + GameExecutable().string());
  ASSERT_NE(libraries.out.find("libc.so"), std::string::npos) << libraries.out;
  for (const char* library : {"libSDL2", "libcurl", "libavcodec", "libavformat", "libnotify"}) {
    EXPECT_EQ(libraries.out.find(library), std::string::npos) << library << " is mapped at start:\n" << libraries.out;
  }
}

TEST_F(RaceCommandTest, HeadlessRaceOnTheTestLevelPrintsTheRaceEvents) {
  const GameRun run = RunGame("race --scene Scenes/Race --fresh-store --events --seed 3 --taps 3 --seconds 8");
  ASSERT_EQ(run.code, 0) << run.out;
  // The search begins in frame 2; the matchmaking names the three rivals 0.3 to 0.5 s apart and builds the level a
  // second after the last; the countdown then takes 3.5 s.
  EXPECT_NE(run.out.find("[   0.033] StartSearching\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("] panel Search\n"), std::string::npos) << run.out;
  const double built = TimeOf(run.out, "LevelCreated TestLevel(Clone)");
  EXPECT_GE(built - 0.033, 1.0 / 60 + 3 * 0.3 + 1.0 - 1e-3) << run.out;
  EXPECT_LE(built - 0.033, 1.0 / 60 + 3 * (0.5 + 1.0 / 60) + 1.0 + 1.0 / 60 + 1e-3) << run.out;
  EXPECT_NEAR(TimeOf(run.out, "GameStarted") - built, 3.5, 1.0 / 60 + 1e-3) << run.out;
  EXPECT_NEAR(TimeOf(run.out, "tap 1") - TimeOf(run.out, "GameStarted"), 3.0, 1.0 / 60 + 1e-3) << run.out;
  EXPECT_NE(run.out.find("Player1 OnGround -> OnAir"), std::string::npos) << "the tap jumped: " << run.out;
  // The jump clears the hurdle, so the player reaches the finish first; the computer racers, with no hint before the
  // hurdle, stand at it until their brain taps again, and follow.
  const size_t playerLap = run.out.find("] LapFinished Player1 lap 1\n");
  EXPECT_NE(playerLap, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("] Player1 laps=1"), std::string::npos) << run.out;
  const size_t rivalLap = run.out.find(" lap 1\n", playerLap + 1);
  EXPECT_NE(rivalLap, std::string::npos) << "a rival completes the lap after the player: " << run.out;
  EXPECT_NE(run.out.find("result: none, stopped 8 s after GO\n"), std::string::npos) << run.out;
}

TEST_F(RaceCommandTest, SameSeedGivesTheSameRun) {
  const GameRun first = RunGame("race --fresh-store --events --seed 11 --map 2");
  const GameRun second = RunGame("race --fresh-store --events --seed 11 --map 2");
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_EQ(first.out, second.out);
}

TEST_F(RaceCommandTest, WithoutATapThePlayerStopsAtTheHurdle) {
  const GameRun noTaps = RunGame("race --scene Scenes/Race --fresh-store --events --taps '' --seconds 6");
  ASSERT_EQ(noTaps.code, 0) << noTaps.out;
  EXPECT_EQ(noTaps.out.find("LapFinished"), std::string::npos) << noTaps.out;
  EXPECT_NE(noTaps.out.find("] Player1 laps=0 x=24.00"), std::string::npos) << noTaps.out;
}

// What a player types first: the next map of the progress, on autopilot, to its result, as a short summary.
TEST_F(RaceCommandTest, PlainHeadlessRaceRacesTheNextMapToItsResultAndPrintsASummary) {
  const GameRun run = RunGame("race --headless --fresh-store");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out.rfind("map 1 (Map01), battle royale, 4 racers, computer-racer level 10, seed 1\n", 0), 0u)
      << run.out;
  EXPECT_NE(run.out.find("\nresult: Player1 "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("OnGround"), std::string::npos) << "no event lines without --events: " << run.out;
  EXPECT_EQ(run.out.find("LapFinished"), std::string::npos) << run.out;
  // One line per racer between the header and the result: places 1 to 4, each once; three knocked out.
  for (int place = 1; place <= 4; ++place) {
    EXPECT_NE(run.out.find("\n  " + std::to_string(place) + ". "), std::string::npos) << place << ": " << run.out;
  }
  size_t knockedOut = 0;
  for (size_t at = run.out.find("knocked out in lap "); at != std::string::npos;
       at = run.out.find("knocked out in lap ", at + 1)) {
    ++knockedOut;
  }
  // A win knocks the three others out; a loss ends the race with the player's own knock-out.
  const bool won = run.out.find("\nresult: Player1 won") != std::string::npos;
  EXPECT_GE(knockedOut, 1u) << run.out;
  if (won) {
    EXPECT_EQ(knockedOut, 3u) << run.out;
  }
}

TEST_F(RaceCommandTest, MapModeRacersAndLevelChooseTheRace) {
  const GameRun run = RunGame("race --fresh-store --map 3 --mode laps --racers 3 --ai-level 50 --seed 2");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out.rfind("map 3 (Map03), 3 laps, 3 racers, computer-racer level 50, seed 2\n", 0), 0u) << run.out;
  EXPECT_EQ(run.out.find("knocked out"), std::string::npos) << "a fixed-lap race knocks nobody out: " << run.out;

  const GameRun royale = RunGame("race --fresh-store --map 2 --mode battle-royale --racers 2");
  ASSERT_EQ(royale.code, 0) << royale.out;
  EXPECT_EQ(royale.out.rfind("map 2 (Map02), battle royale, 2 racers, ", 0), 0u) << royale.out;
  EXPECT_NE(royale.out.find("knocked out in lap 1 at "), std::string::npos) << royale.out;
}

TEST_F(RaceCommandTest, ChoicesTheSceneCannotRaceAreRefused) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"race --fresh-store --scene Scenes/Race --map 2", "--map 2: the race scene Scenes/Race has 1 map\n"},
      {"race --fresh-store --scene Scenes/Race --racers 6",
       "--racers 6: the race scene Scenes/Race has room for 5 racers\n"},
  };
  for (const Case& c : cases) {
    const GameRun run = RunGame(c.arguments);
    EXPECT_EQ(run.code, 2) << c.arguments << "\n" << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.arguments << "\n" << run.out;
    EXPECT_EQ(run.out.find("GameStarted"), std::string::npos) << c.arguments << "\n" << run.out;
  }
}

// Every number on the programs' command lines is read whole, finite and in range; anything else is a usage error.
TEST_F(RaceCommandTest, CommandLinesRefuseMalformedNumbersWithAClearMessage) {
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"race --seconds nan", "--seconds: \"nan\" is not a number from 0.001 to 3600"},
      {"race --seconds inf", "--seconds: \"inf\" is not a number"},
      {"race --seconds 1e30", "--seconds: \"1e30\" is not a number"},
      {"race --seconds -2", "--seconds: \"-2\" is not a number"},
      {"race --seconds 5s", "--seconds: \"5s\" is not a number"},
      {"race --seconds", "--seconds needs a value"},
      {"race --taps nan", "--taps: \"nan\" is not a number"},
      {"race --taps 1,,2", "--taps: \"\" is not a number"},
      {"race --taps 1,", "--taps: a tap time is missing after the last comma"},
      {"race --seed abc", "--seed: \"abc\" is not a whole number from 0 to 18446744073709551615"},
      {"race --seed -1", "--seed: \"-1\" is not a whole number"},
      {"race --seed 18446744073709551616", "--seed: \"18446744073709551616\" is not a whole number"},
      {"race --map 0", "--map: \"0\" is not a whole number from 1 to 15"},
      {"race --map 16", "--map: \"16\" is not a whole number from 1 to 15"},
      {"race --map 2.5", "--map: \"2.5\" is not a whole number"},
      {"race --racers -3", "--racers: \"-3\" is not a whole number from 1 to 16"},
      {"race --ai-level nan", "--ai-level: \"nan\" is not a whole number from 0 to 100"},
      {"race --ai-level 101", "--ai-level: \"101\" is not a whole number from 0 to 100"},
      {"race --mode sprint", "--mode: \"sprint\" is neither battle-royale nor laps"},
      {"race --screenshot-at later",
       "--screenshot-at: \"later\" is not a number from -3.5 to 600 (or 'finish', or a racer state such as OnRope)"},
      {"race --fast", "unknown option \"--fast\""},
      {"--seconds nan", "--seconds: \"nan\" is not a number"},
      {"--seed abc", "--seed: \"abc\" is not a whole number"},
      {"--seed -1", "--seed: \"-1\" is not a whole number"},
      {"--seed 1x", "--seed: \"1x\" is not a whole number"},
  };
  for (const Case& c : cases) {
    const GameRun run = RunGame(c.arguments);
    EXPECT_EQ(run.code, 2) << c.arguments << "\n" << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.arguments << "\n" << run.out;
    EXPECT_NE(run.out.find("usage: leaprun"), std::string::npos) << c.arguments << "\n" << run.out;
  }

  ASSERT_TRUE(fs::exists(ToolsExecutable())) << "build the leaprun-tools target first";
  for (const char* arguments : {"", "jump-paths", "jump-paths a b", "paths Levels/TestLevel"}) {
    const GameRun run = RunProgram(ToolsExecutable().string() + " " + arguments);
    EXPECT_EQ(run.code, 2) << arguments << "\n" << run.out;
    EXPECT_NE(run.out.find("usage: leaprun-tools"), std::string::npos) << arguments << "\n" << run.out;
  }
}

// Two runs on one store: the second goes on from the first's progress.
TEST_F(RaceCommandTest, ASecondRunContinuesTheProgressOfTheFirst) {
  {
    engine::KeyValueStore store(StoreFile());
    store.SetString("nickname", "Tess");
  }
  const GameRun first = RunGame("race --seed 3");
  ASSERT_EQ(first.code, 0) << first.out;
  ASSERT_EQ(first.out.rfind("map 1 (Map01), battle royale, 4 racers, computer-racer level 10, seed 3\n", 0), 0u)
      << first.out;
  ASSERT_NE(first.out.find("\nresult: Tess won with rank 1 of 4\n"), std::string::npos)
      << "the autopilot wins this race, which completes season 1 (one stage): " << first.out;

  const GameRun second = RunGame("race --seed 3");
  ASSERT_EQ(second.code, 0) << second.out;
  // Season 2 races the next map; the computer racers' level rose by 5 with the win, then dropped by the session's 10
  // (to its floor of 10) since a race was already counted.
  EXPECT_EQ(second.out.rfind("map 2 (Map02), battle royale, 4 racers, computer-racer level 10, seed 3\n", 0), 0u)
      << second.out;
  EXPECT_NE(second.out.find("\nresult: Tess "), std::string::npos) << second.out;

  engine::KeyValueStore store(StoreFile());
  EXPECT_EQ(store.GetInt("GameCount", -1), 2);
  EXPECT_GE(store.GetInt("CurrentSeason", -1), 2);
  EXPECT_EQ(store.GetString("CompletedMapIDs").rfind("_0", 0), 0u) << store.GetString("CompletedMapIDs");
  EXPECT_NE(store.GetString("MyRecords").find("\"mapID\":0"), std::string::npos) << store.GetString("MyRecords");
  EXPECT_EQ(store.GetString("nickname"), "Tess");
  EXPECT_TRUE(store.HasKey("CurrentAILevel"));
}

TEST_F(RaceCommandTest, AFreshStoreLeavesTheStoredProgressAlone) {
  const GameRun run = RunGame("race --fresh-store --seed 5");
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_FALSE(fs::exists(StoreFile())) << "the throwaway run wrote the player's store";
}

TEST_F(RaceCommandTest, AStoreThatCannotBeOpenedIsRenamedAsideAndTheGameStartsOnANewOne) {
  const std::string garbage = "this is not a store\n";
  std::ofstream(StoreFile(), std::ios::binary) << garbage;
  const GameRun run = RunGame("race --seed 5");
  ASSERT_EQ(run.code, 0) << run.out;
  fs::path aside;
  for (const auto& entry : fs::directory_iterator(dataDir_)) {
    if (entry.path().filename().string().rfind("prefs.sqlite.unreadable-", 0) == 0) aside = entry.path();
  }
  ASSERT_FALSE(aside.empty()) << run.out;
  EXPECT_EQ(ReadAll(aside), garbage) << "the unreadable file is kept as it was";
  EXPECT_NE(run.out.find(StoreFile().string()), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(aside.string()), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nresult: Player1 "), std::string::npos) << run.out;
  engine::KeyValueStore store(StoreFile());
  EXPECT_EQ(store.GetInt("GameCount", -1), 1) << "the new store keeps the race";
}

TEST_F(RaceCommandTest, ABadTemporaryFolderFallsBackToThePersistentDataPath) {
  const fs::path notAFolder = dataDir_ / "a-file";
  std::ofstream(notAFolder) << "x";
  for (const std::string& tmpdir : {(dataDir_ / "missing").string(), notAFolder.string()}) {
    const GameRun run = RunGame("race --fresh-store --seed 5", "TMPDIR='" + tmpdir + "'");
    EXPECT_EQ(run.code, 0) << tmpdir << "\n" << run.out;
    EXPECT_NE(run.out.find("the throwaway store is in " + dataDir_.string()), std::string::npos) << tmpdir << "\n"
                                                                                                 << run.out;
    EXPECT_NE(run.out.find("\nresult: Player1 "), std::string::npos) << tmpdir << "\n" << run.out;
  }
  for (const auto& entry : fs::directory_iterator(dataDir_)) {
    EXPECT_EQ(entry.path().filename().string().rfind("leaprun-race-", 0), std::string::npos)
        << "the throwaway store is removed at the end: " << entry.path();
  }
}

}  // namespace
}  // namespace race_tests
