#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"

extern char** environ;

namespace race_tests {
namespace {

std::filesystem::path GameExecutable() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "leaprun" / "leaprun";
}

/// An Xvfb server of this test process, on a display number the server picks itself; stopped at the end.
class OwnXvfb {
 public:
  OwnXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x1024x24",
                                     "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      server_ = -1;
      close(fds[0]);
      return;
    }
    std::string number;
    pollfd waiter{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&waiter, 1, 15000) > 0) {
      char buffer[16];
      const ssize_t got = read(fds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      number.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    if (number.find('\n') != std::string::npos) display_ = ":" + number.substr(0, number.find('\n'));
  }
  ~OwnXvfb() {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }
  /// ":N", or empty when no server could be started.
  const std::string& Display() const { return display_; }

 private:
  pid_t server_ = -1;
  std::string display_;
};

struct Shot {
  int code = -1;
  std::string out;
  float playerX = -1.0f;
  float playerY = -1.0f;
  float skin[3] = {0.0f, 0.0f, 0.0f};
};

/// Runs the screenshot mode on `display` (with `options` for the race) and reads where the player is and its skin
/// colour from its output.
Shot TakeScreenshot(const std::string& display, const std::filesystem::path& png,
                    const std::string& options = "--seed 2") {
  Shot shot;
  const std::string command = "DISPLAY=" + display + " SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 " +
                              GameExecutable().string() + " race --fresh-store --events " + options +
                              " --screenshot '" + png.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return shot;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) shot.out += buffer.data();
  const int status = pclose(pipe);
  shot.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const size_t at = shot.out.find(" player at ");
  if (at != std::string::npos) {
    std::sscanf(shot.out.c_str() + at, " player at %f,%f skin %f,%f,%f", &shot.playerX, &shot.playerY, &shot.skin[0],
                &shot.skin[1], &shot.skin[2]);
  }
  return shot;
}

std::shared_ptr<engine::Texture2D> ReadPicture(const std::filesystem::path& png) {
  std::ifstream file(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return engine::Texture2D::Decode(bytes, png.string());
}

bool Near(engine::Color32 pixel, engine::Color32 expected, int tolerance = 3) {
  return std::abs(pixel.r - expected.r) <= tolerance && std::abs(pixel.g - expected.g) <= tolerance &&
         std::abs(pixel.b - expected.b) <= tolerance;
}

/// Whether the finish panel's leaderboard row `row` (0 on top) wears the player's gold, sampled left of its place
/// number.
bool PlayersBoardRow(const engine::Texture2D& frame, int row) {
  return Near(frame.GetPixel(63, 115 + 34 * row), engine::Color32{255, 204, 64, 255});
}

std::filesystem::path OutputDir() {
  const char* dir = std::getenv("LEAPRUN_TEST_OUTPUT_DIR");
  std::filesystem::path path = dir && *dir ? std::filesystem::path(dir) : std::filesystem::path("test-output");
  path /= "race_window";
  std::filesystem::create_directories(path);
  return path;
}

TEST(RaceWindowTest, TheDrawnRaceShowsThePlayerInItsSkinColourUnderTheThemesSky) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the leaprun target first";
  const OwnXvfb xvfb;
  if (xvfb.Display().empty()) GTEST_SKIP() << "Xvfb could not be started";
  const std::filesystem::path png = OutputDir() / "race.png";
  std::filesystem::remove(png);

  const Shot shot = TakeScreenshot(xvfb.Display(), png);
  if (shot.code != 0 && shot.out.find("cannot open a window") != std::string::npos) {
    GTEST_SKIP() << "no GL window on the virtual display: " << shot.out;
  }
  ASSERT_EQ(shot.code, 0) << shot.out;
  ASSERT_NE(shot.out.find("GameStarted"), std::string::npos) << shot.out;
  std::ifstream file(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::shared_ptr<engine::Texture2D> frame = engine::Texture2D::Decode(bytes, png.string());
  ASSERT_TRUE(frame) << png;
  ASSERT_EQ(frame->Width(), 540);
  ASSERT_EQ(frame->Height(), 960);

  // The sky: the first race's theme (Sunset) shows its tiled sky, unlit, every pixel between the tile's sky colour
  // (F7B7A3) and the colour of its puffs (FFE3C9).
  for (int x = 0; x < 540; x += 9) {
    const engine::Color32 sky = frame->GetPixel(x, 5);
    EXPECT_TRUE(sky.r >= 0xF7 - 3 && sky.g >= 0xB7 - 3 && sky.g <= 0xE3 + 3 && sky.b >= 0xA3 - 3 && sky.b <= 0xC9 + 3)
        << "the sky at " << x << ": " << int(sky.r) << "," << int(sky.g) << "," << int(sky.b);
  }

  // The player's body where the camera frames it: inside the picture, lit skin colour (its channels in the skin's
  // proportions, whatever the light's strength there).
  ASSERT_GE(shot.playerX, 0.0f) << shot.out;
  ASSERT_LT(shot.playerX, 540.0f) << shot.out;
  ASSERT_GE(shot.playerY, 0.0f) << shot.out;
  ASSERT_LT(shot.playerY, 960.0f) << shot.out;
  const engine::Color32 body = frame->GetPixel(static_cast<int>(shot.playerX), static_cast<int>(shot.playerY));
  const float drawn[3] = {body.r / 255.0f, body.g / 255.0f, body.b / 255.0f};
  const float drawnPeak = std::max({drawn[0], drawn[1], drawn[2]});
  const float skinPeak = std::max({shot.skin[0], shot.skin[1], shot.skin[2]});
  ASSERT_GT(drawnPeak, 0.2f) << "the player's pixel is dark";
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_NEAR(drawn[channel] / drawnPeak, shot.skin[channel] / skinPeak, 0.2f)
        << "channel " << channel << " at " << shot.playerX << "," << shot.playerY << ": " << int(body.r) << ","
        << int(body.g) << "," << int(body.b);
  }

  // The ranking rows down the top-left corner. The layout is authored for this very window size (540 x 960), so
  // one reference pixel is one pixel: row i spans x 16..246 and y 48 + 46 i .. 88 + 46 i from the top, a solid navy
  // background with a 3-pixel gold outline on the player's row and white text from x 28.
  auto near = [](engine::Color32 pixel, engine::Color32 expected) {
    return std::abs(pixel.r - expected.r) <= 3 && std::abs(pixel.g - expected.g) <= 3 &&
           std::abs(pixel.b - expected.b) <= 3;
  };
  auto text = [](engine::Color32 pixel) {
    return "(" + std::to_string(pixel.r) + "," + std::to_string(pixel.g) + "," + std::to_string(pixel.b) + ")";
  };
  const engine::Color32 rowBackground{28, 36, 64, 255};
  const engine::Color32 outline{255, 209, 41, 255};
  const engine::Color32 firstRow = frame->GetPixel(22, 68);
  EXPECT_TRUE(near(firstRow, rowBackground)) << "the first row's background: " << text(firstRow);
  int outlined = 0;
  for (int row = 0; row < 4; ++row) {  // four racers, four rows
    const engine::Color32 topEdge = frame->GetPixel(131, 49 + 46 * row);
    const engine::Color32 inside = frame->GetPixel(20, 54 + 46 * row);
    EXPECT_TRUE(near(inside, rowBackground)) << "row " << row << ": " << text(inside);
    EXPECT_TRUE(near(topEdge, outline) || near(topEdge, rowBackground)) << "row " << row << ": " << text(topEdge);
    outlined += near(topEdge, outline) ? 1 : 0;
  }
  EXPECT_EQ(outlined, 1) << "the player's row, and only it, carries the outline";
  int lit = 0;  // the first row's "1. <name>" in white over the navy
  for (int y = 56; y < 80; ++y) {
    for (int x = 28; x < 120; ++x) {
      const engine::Color32 pixel = frame->GetPixel(x, y);
      lit += pixel.r > 200 && pixel.g > 200 && pixel.b > 200 ? 1 : 0;
    }
  }
  EXPECT_GT(lit, 40) << "the first row's text is drawn";
}

TEST(RaceWindowTest, TheCountdownIsDrawnBeforeGo) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the leaprun target first";
  const OwnXvfb xvfb;
  if (xvfb.Display().empty()) GTEST_SKIP() << "Xvfb could not be started";
  const std::filesystem::path png = OutputDir() / "countdown.png";
  std::filesystem::remove(png);

  const Shot shot = TakeScreenshot(xvfb.Display(), png, "--seed 2 --screenshot-at -2.2");  // during the "2"
  if (shot.code != 0 && shot.out.find("cannot open a window") != std::string::npos) {
    GTEST_SKIP() << "no GL window on the virtual display: " << shot.out;
  }
  ASSERT_EQ(shot.code, 0) << shot.out;
  EXPECT_EQ(shot.out.find("GameStarted"), std::string::npos) << "taken before GO: " << shot.out;
  EXPECT_NE(shot.out.find("] countdown Count2\n"), std::string::npos) << shot.out;
  const std::shared_ptr<engine::Texture2D> frame = ReadPicture(png);
  ASSERT_TRUE(frame) << png;
  // The picture stands right of the ranking rows, above the racers: its gold fill and dark edge are drawn there.
  int gold = 0;
  int edge = 0;
  for (int y = 190; y < 370; y += 2) {
    for (int x = 300; x < 480; x += 2) {
      const engine::Color32 pixel = frame->GetPixel(x, y);
      gold += Near(pixel, engine::Color32{255, 214, 64, 255}, 6) ? 1 : 0;
      edge += Near(pixel, engine::Color32{40, 24, 8, 255}, 6) ? 1 : 0;
    }
  }
  EXPECT_GT(gold, 500) << "the count's fill";
  EXPECT_GT(edge, 100) << "the count's outline";
}

/// Races two racers to the finish with `seed` and checks the rows after it: whatever the tie-break gave, the ranking
/// rows read as the result, and so does the finish panel's leaderboard drawn over them, with the player's row in gold.
/// The player's rank; 0 when the race or its picture failed, −1 when there is no GL window to draw in.
int FinishRowsReadAsTheResult(const std::string& display, const char* seed) {
  const std::filesystem::path png = OutputDir() / (std::string("finish-") + seed + ".png");
  std::filesystem::remove(png);
  const Shot shot = TakeScreenshot(display, png, std::string("--racers 2 --screenshot-at finish --seed ") + seed);
  if (shot.code != 0 && shot.out.find("cannot open a window") != std::string::npos) return -1;
  EXPECT_EQ(shot.code, 0) << shot.out;
  int rank = 0;
  const size_t finished = shot.out.find("] GameFinished battleRoyale rank ");
  EXPECT_NE(finished, std::string::npos) << shot.out;
  if (shot.code != 0 || finished == std::string::npos) return 0;
  std::sscanf(shot.out.c_str() + finished, "] GameFinished battleRoyale rank %d", &rank);
  EXPECT_TRUE(rank == 1 || rank == 2) << shot.out;
  if (rank != 1 && rank != 2) return 0;
  const std::string own = "] row " + std::to_string(rank) + ": " + std::to_string(rank) + ". Player1\n";
  EXPECT_NE(shot.out.find(own), std::string::npos) << "seed " << seed << ": " << shot.out;
  const std::shared_ptr<engine::Texture2D> frame = ReadPicture(png);
  EXPECT_TRUE(frame) << png;
  if (!frame) return 0;
  EXPECT_TRUE(PlayersBoardRow(*frame, rank - 1)) << "seed " << seed << ": the gold row is the player's";
  EXPECT_FALSE(PlayersBoardRow(*frame, 2 - rank)) << "seed " << seed;
  return rank;
}

// Two racers finish level. One race per test, so that each stays well inside the test time-out on a loaded machine.
TEST(RaceWindowTest, AfterTheFinishTheRowsReadAsTheResult) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the leaprun target first";
  const OwnXvfb xvfb;
  if (xvfb.Display().empty()) GTEST_SKIP() << "Xvfb could not be started";
  if (FinishRowsReadAsTheResult(xvfb.Display(), "2") < 0) GTEST_SKIP() << "no GL window on the virtual display";
}

// A win puts the player first, on the ranking rows and on the finish panel's leaderboard.
TEST(RaceWindowTest, AfterAWinThePlayersRowsComeFirst) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the leaprun target first";
  const OwnXvfb xvfb;
  if (xvfb.Display().empty()) GTEST_SKIP() << "Xvfb could not be started";
  bool won = false;
  for (const char* seed : {"5", "6"}) {
    const int rank = FinishRowsReadAsTheResult(xvfb.Display(), seed);
    if (rank < 0) GTEST_SKIP() << "no GL window on the virtual display";
    if (rank == 1) {
      won = true;
      break;
    }
  }
  EXPECT_TRUE(won) << "the autopilot won none of the races tried";
}

// What `scripts/play --headless` runs: the next map with the player on autopilot, to its finish and no further.
TEST(RaceWindowTest, HeadlessAutopilotRaceOnTheFirstMapRunsToItsFinish) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the leaprun target first";
  const std::string command = GameExecutable().string() + " race --headless --fresh-store --events 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string out;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out += buffer.data();
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_NE(out.find("] LevelCreated Map01(Clone)\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("] tap 1\n"), std::string::npos) << "the scripted taps stay off on autopilot: " << out;
  const size_t finished = out.find("] GameFinished ");
  ASSERT_NE(finished, std::string::npos) << out;
  EXPECT_NE(out.find("] Player1 laps=", finished), std::string::npos) << "the racers follow the finish: " << out;
  EXPECT_NE(out.find("\nresult: Player1 ", finished), std::string::npos) << "the summary ends the run: " << out;
  // The run stops a second after the finish, far from the 400 s limit.
  float finishedAt = 0.0f;
  float lastAt = 0.0f;
  std::sscanf(out.c_str() + out.rfind('[', finished), "[%f]", &finishedAt);
  std::sscanf(out.c_str() + out.rfind("\n[") + 1, "[%f]", &lastAt);
  EXPECT_NEAR(lastAt - finishedAt, 1.0f, 0.05f) << out;
}

}  // namespace
}  // namespace race_tests
