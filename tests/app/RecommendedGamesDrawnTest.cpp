/*
 * Draws the game's menu into a hidden window and proves by counting coloured pixels that an
 * advert's video is playing in it. SetUp serves the advert, its logo and its clip from a loopback
 * server, points the service there through environment variables, and then loads the scene. The
 * test steps the engine until the advert is ready, then compares frames read back before the
 * banner, early in the clip and later in it. Without a display or a window the test is skipped.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "app/common/RaceSession.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Color32.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Window.h"
#include "race/flow/GameManager.h"
#include "screens/menu/MainMenuUi.h"
#include "screens/panels/UiManagerNew.h"
#include "services/recommended/FilesUtility.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "support/VirtualDisplay.h"

namespace {

using Plugins::RecommendedGamesBlock::Scripts::FilesUtility;
using Plugins::RecommendedGamesBlock::Scripts::RecommendedGamesService;

// Reads in binary so that the bytes served and hashed are those on disk. A file that can't be
// opened gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Pixels of the frame near the pure colour (r, g, b).
int PixelsNear(const engine::Texture2D& frame, int r, int g, int b) {
  int count = 0;
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      const engine::Color32 p = frame.GetPixel(x, y);
      // A pixel counts when each channel is less than 40 away: for pure red, (220, 30, 10) counts,
      // but (215, 0, 0) doesn't, as its red is exactly 40 off. The margin allows for colours
      // shifted by video coding and scaling.
      count += std::abs(p.r - r) < 40 && std::abs(p.g - g) < 40 && std::abs(p.b - b) < 40 ? 1 : 0;
    }
  }
  return count;
}

/// The shipped game's drawn menu between races (540 x 960, software GL), with the recommended-games service on
/// loopback: one advert whose video is the red-then-blue test clip, downloaded into the cache at start.
class RecommendedGamesDrawnTest : public testing_support::EngineFixture {
 protected:
  // The order matters: the server's addresses go into the advert and the environment before the
  // scene is loaded, and the renderer needs the window. A skip or a failed ASSERT in here keeps
  // the test body from running.
  void SetUp() override {
    testing_support::VirtualDisplay& display = testing_support::VirtualDisplay::Shared();
    if (!display.Available()) GTEST_SKIP() << display.Reason();
    // Kept in a variable because it is used twice, as the served video and as the source of the
    // advert's VideoHash, so the two agree.
    const std::string clip = ReadAll(std::string(LEAPRUN_TEST_CLIPS) + "/red-blue.mp4");
    server_.Serve("/logo.png", 200, ReadAll(std::string(LEAPRUN_TEST_CLIPS) + "/logo.png"), "image/png");
    server_.Serve("/video.mp4", 200, clip, "video/mp4");
    server_.Serve("/api/v1/games/com.leaprun.game", 200,
                  R"({"Success":true,"Errors":[],"Game":{"ID":1,"Title":"Leaprun","Adverts":[{"ID":2,)"
                  R"("Title":"Tile Hopper","Description":"Hop across the tiles before they fall.",)"
                  R"("GooglePlayUrl":"https://play.example.com/tilehopper","Image":")" +
                      server_.Url("/logo.png") + R"(","Video":")" + server_.Url("/video.mp4") + R"(","VideoHash":")" +
                      FilesUtility::Sha1Hex(clip) + R"("}]}})",
                  "application/json");
    ::setenv("LEAPRUN_RECOMMENDED_GAMES_URI", server_.Url("/").c_str(), 1);
    ::setenv("LEAPRUN_RECOMMENDED_GAMES_API_KEY", "0123456789abcdef0123456789abcdef", 1);

    engine::Window::Options options;
    options.hidden = true;
    std::string error;
    window_ = engine::Window::Open(options, &error);
    if (!window_) GTEST_SKIP() << "no window on display " << display.Name() << ": " << error;
    renderer_ = std::make_unique<engine::Renderer>(Engine(), window_.get());
    ASSERT_TRUE(renderer_->IsActive()) << renderer_->Error();
    session_ = std::make_unique<leaprun_app::RaceSession>();
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    ASSERT_TRUE(session_->RegisterScene("Scenes/MapsRace", true, error)) << error;
    engine::SceneManager::LoadScene(0);
    // Lets the loaded scene come to life before its manager and screens are looked up.
    Step(2);
    ASSERT_TRUE(GameManager::Instance() && GameUI::UiManagerNew::Instance());
    GameManager::Instance()->LoadingFinished();
    auto* menu = dynamic_cast<GameUI::MainMenuUi*>(GameUI::UiManagerNew::Instance()->mainMenuPanel.Get());
    ASSERT_TRUE(menu);
    // Points into the scene's menu and isn't owned by the fixture.
    block_ = menu->RecommendedGamesservice.Get();
    ASSERT_TRUE(block_) << "the shipped menu holds the block";
  }
  // Also runs after a skipped or failed SetUp, when some of these pointers are still null, which
  // reset allows. The renderer goes before the window, since it was given a raw pointer to it.
  void TearDown() override {
    renderer_.reset();
    window_.reset();
    session_.reset();
    ::unsetenv("LEAPRUN_RECOMMENDED_GAMES_URI");
    ::unsetenv("LEAPRUN_RECOMMENDED_GAMES_API_KEY");
    EngineFixture::TearDown();
  }

  /// Draws and reads the frame back (saved under $LEAPRUN_TEST_OUTPUT_DIR as `name`).
  std::shared_ptr<engine::Texture2D> Draw(const std::string& name) {
    // The frame is read back right after it is drawn. It may be null, so the callers check it
    // before counting pixels.
    renderer_->RenderFrame();
    std::shared_ptr<engine::Texture2D> frame = renderer_->ReadFrame();
    if (const char* dir = std::getenv("LEAPRUN_TEST_OUTPUT_DIR"); dir && frame)
      engine::Screenshot::WritePng(*frame, std::filesystem::path(dir) / (name + ".png"));
    return frame;
  }

  testing_support::LoopbackServer server_;
  RecommendedGamesService* block_ = nullptr;

 private:
  // Declared before the renderer, because members are destroyed in reverse order and the window
  // must outlast it.
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<leaprun_app::RaceSession> session_;
};

// The banner appears on the menu once its advert is loaded, and its video plays in it: red pictures, then blue.
TEST_F(RecommendedGamesDrawnTest, TheMenuShowsTheBannerWithItsVideoPlaying) {
  const auto before = Draw("menu-loading");
  ASSERT_TRUE(before);
  // The menu may have red of its own, so later counts are measured against this one.
  const int redBefore = PixelsNear(*before, 255, 0, 0);
  // The limit is in real time, because the download runs over real sockets and doesn't follow the
  // engine's clock. The short sleep in the loop leaves time for it between steps.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!block_->IsReady() && std::chrono::steady_clock::now() < deadline) {
    Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(block_->IsReady());
  Step(3);  // prepared, started
  const auto red = Draw("menu-banner-red");
  // At 60 steps a second, 40 steps are the 0.67 s, by which the clip must have changed from red to
  // blue.
  Step(40);  // 0.67 s into the clip
  const auto blue = Draw("menu-banner-blue");
  ASSERT_TRUE(red && blue);
  const int redShown = PixelsNear(*red, 255, 0, 0);
  const int blueShown = PixelsNear(*blue, 0, 0, 255);
  EXPECT_GT(redShown - redBefore, 2000) << redShown << " red pixels with the banner, " << redBefore << " before";
  // The red frame serves as the baseline for blue, so blue parts of the menu cancel out: with 300
  // blue pixels there, more than 2300 are needed here. It also shows that the picture changed
  // between the frames, which a still image would not do.
  EXPECT_GT(blueShown - PixelsNear(*red, 0, 0, 255), 2000) << blueShown << " blue pixels later in the clip";
}

}  // namespace
