#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include "engine/assets/Texture2D.h"
#include "support/VirtualDisplay.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

std::filesystem::path GameExecutable() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "leaprun" / "leaprun";
}

std::filesystem::path OutputDir() {
  const char* dir = std::getenv("LEAPRUN_TEST_OUTPUT_DIR");
  std::filesystem::path path = dir && *dir ? std::filesystem::path(dir) : std::filesystem::path("test-output");
  path /= "racer_figure";
  std::filesystem::create_directories(path);
  return path;
}

struct ScreenPoint {
  float x = -1.0f;
  float y = -1.0f;
  /// Distance from the camera.
  float depth = 0.0f;
};

/// One saved frame of a drawn race and where the game says the player's head, hands and feet are in it.
struct Shot {
  int code = -1;
  std::string out;
  std::string state;
  std::map<std::string, ScreenPoint> limbs;
  std::shared_ptr<engine::Texture2D> frame;

  /// Of the two limbs, the one nearer the camera (the other may hide behind the body).
  const ScreenPoint& Nearer(const std::string& left, const std::string& right) const {
    const ScreenPoint& a = limbs.at(left);
    const ScreenPoint& b = limbs.at(right);
    return a.depth <= b.depth ? a : b;
  }
  engine::Color32 PixelAt(const ScreenPoint& point) const {
    return frame->GetPixel(static_cast<int>(point.x), static_cast<int>(point.y));
  }
  /// Whether a pixel within `radius` of `point` passes `test`: a limb's joint sits at its edge (the wrist, the
  /// ankle), and a rope or another racer may cover the joint's own pixel.
  template <class Test>
  bool AnyNear(const ScreenPoint& point, int radius, Test test) const {
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        const int x = static_cast<int>(point.x) + dx;
        const int y = static_cast<int>(point.y) + dy;
        if (x >= 0 && y >= 0 && x < frame->Width() && y < frame->Height() && test(frame->GetPixel(x, y))) return true;
      }
    }
    return false;
  }
};

Shot TakeScreenshot(const std::string& name, const std::string& options) {
  Shot shot;
  const std::filesystem::path png = OutputDir() / (name + ".png");
  std::filesystem::remove(png);
  const std::string command =
      GameExecutable().string() + " race --fresh-store " + options + " --screenshot '" + png.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return shot;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) shot.out += buffer.data();
  const int status = pclose(pipe);
  shot.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const size_t at = shot.out.find("limbs state ");
  if (at != std::string::npos) {
    std::istringstream line(shot.out.substr(at + 12, shot.out.find('\n', at) - at - 12));
    line >> shot.state;
    std::string limb;
    std::string place;
    while (line >> limb >> place) {
      ScreenPoint point;
      std::sscanf(place.c_str(), "%f,%f,%f", &point.x, &point.y, &point.depth);
      shot.limbs[limb] = point;
    }
  }
  std::ifstream file(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!bytes.empty()) shot.frame = engine::Texture2D::Decode(bytes, png.string());
  return shot;
}

/// Whether a lit pixel has the hue of `color`: its channels in the colour's proportions, whatever the light there.
bool LitLike(engine::Color32 pixel, float r, float g, float b, float tolerance = 0.12f) {
  const float drawn[3] = {pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f};
  const float wanted[3] = {r, g, b};
  const float drawnPeak = std::max({drawn[0], drawn[1], drawn[2]});
  const float wantedPeak = std::max({r, g, b});
  if (drawnPeak < 0.15f) return false;
  for (int channel = 0; channel < 3; ++channel) {
    if (std::abs(drawn[channel] / drawnPeak - wanted[channel] / wantedPeak) > tolerance) return false;
  }
  return true;
}

std::string Text(engine::Color32 pixel) {
  return "(" + std::to_string(pixel.r) + "," + std::to_string(pixel.g) + "," + std::to_string(pixel.b) + ")";
}

// The player's figure (the first character: skin hands, red shoes) drawn where its joints put it: running on map 1
// with its hands and feet below its head, hanging from the first rope of map 13 and climbing the first ladder of map
// 11 upright with its hands above its head (the head may then hide behind the raised arms, so only the run looks for
// its colour).
TEST(RacerFigureWindowTest, TheFigureShowsItsLimbsWhereTheRunTheHangAndTheClimbPutThem) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << "build the leaprun target first";
  const testing_support::VirtualDisplay& display = testing_support::VirtualDisplay::Shared();
  if (!display.Available()) GTEST_SKIP() << display.Reason();

  // The Head material's colour and the first character's shoes.
  const float skin[3] = {0.96f, 0.8f, 0.69f};
  const float shoes[3] = {0.85f, 0.2f, 0.2f};
  struct Case {
    const char* name;
    const char* options;
    const char* state;
    bool handsUp;
  };
  const Case cases[] = {{"run", "--map 1 --seed 2 --screenshot-at 3", "OnGround", false},
                        {"hang", "--map 13 --seed 13 --screenshot-at OnRope", "OnRope", true},
                        {"climb", "--map 11 --screenshot-at OnLadder", "OnLadder", true}};
  // The rope is 9 s into its race and the ladder 9 s; under the sanitizers only the run is drawn.
  for (const Case& c : std::span(cases, sanitized ? 1 : std::size(cases))) {
    SCOPED_TRACE(c.name);
    const Shot shot = TakeScreenshot(c.name, c.options);
    if (shot.code != 0 && shot.out.find("cannot open a window") != std::string::npos) {
      GTEST_SKIP() << "no GL window on the virtual display: " << shot.out;
    }
    ASSERT_EQ(shot.code, 0) << shot.out;
    ASSERT_TRUE(shot.frame) << shot.out;
    ASSERT_EQ(shot.state, c.state) << shot.out;
    for (const char* limb : {"Head", "LeftHand", "RightHand", "LeftFoot", "RightFoot"}) {
      ASSERT_TRUE(shot.limbs.contains(limb)) << limb << " missing: " << shot.out;
      const ScreenPoint& point = shot.limbs.at(limb);
      ASSERT_TRUE(point.x >= 0.0f && point.x < 540.0f && point.y >= 0.0f && point.y < 960.0f)
          << limb << " off the picture: " << shot.out;
    }
    const ScreenPoint& head = shot.limbs.at("Head");
    const ScreenPoint& hand = shot.Nearer("LeftHand", "RightHand");
    const ScreenPoint& foot = shot.Nearer("LeftFoot", "RightFoot");

    // Rows grow downwards: hands over the head on the rope and the ladder, under it on the run; the feet always
    // lowest.
    if (c.handsUp) {
      EXPECT_LT(shot.limbs.at("LeftHand").y, head.y) << shot.out;
      EXPECT_LT(shot.limbs.at("RightHand").y, head.y) << shot.out;
    } else {
      EXPECT_GT(shot.limbs.at("LeftHand").y, head.y) << shot.out;
      EXPECT_GT(shot.limbs.at("RightHand").y, head.y) << shot.out;
    }
    EXPECT_GT(foot.y, hand.y) << shot.out;
    EXPECT_GT(foot.y, head.y) << shot.out;

    // And the picture shows those parts there.
    if (!c.handsUp) {
      EXPECT_TRUE(LitLike(shot.PixelAt(head), skin[0], skin[1], skin[2])) << "head " << Text(shot.PixelAt(head));
    }
    EXPECT_TRUE(shot.AnyNear(hand, 5, [&](engine::Color32 pixel) { return LitLike(pixel, skin[0], skin[1], skin[2]); }))
        << "hand " << Text(shot.PixelAt(hand));
    EXPECT_TRUE(
        shot.AnyNear(foot, 5, [&](engine::Color32 pixel) { return LitLike(pixel, shoes[0], shoes[1], shoes[2]); }))
        << "foot " << Text(shot.PixelAt(foot));
  }
}

}  // namespace
