/*
 * Gives each render test its own hidden window and renderer, built in SetUp on top of the canvas
 * fixture's engine and dropped again in TearDown. DrawFrame needs both, so it can be used only
 * once SetUp has got through without a skip or a failure.
 */
#include "RenderFixture.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "support/VirtualDisplay.h"

namespace testing_support {

void RenderFixture::SetUp() {
  CanvasFixture::SetUp();
  VirtualDisplay& display = VirtualDisplay::Shared();
  if (!display.Available()) GTEST_SKIP() << display.Reason();
  engine::Window::Options options;
  options.hidden = true;
  std::string error;
  window_ = engine::Window::Open(options, &error);
  // The skip returns from this SetUp alone, so a derived SetUp has to check IsSkipped() before it
  // goes on.
  if (!window_) GTEST_SKIP() << "no window on display " << display.Name() << ": " << error;
  renderer_ = std::make_unique<engine::Renderer>(Engine(), window_.get());
  ASSERT_TRUE(renderer_->IsActive()) << renderer_->Error();
}

void RenderFixture::TearDown() {
  // The renderer holds a raw pointer to the window, so it goes first; after a skip both resets do
  // nothing.
  renderer_.reset();
  window_.reset();
  CanvasFixture::TearDown();
}

std::shared_ptr<engine::Texture2D> RenderFixture::DrawFrame() {
  Step();
  return renderer_->ReadFrame();
}

engine::Color32 PixelAt(const engine::Texture2D& frame, int x, int y) {
  // Rows are stored from the top: in a frame 960 high, y = 0 reads row 959.
  return frame.GetPixel(x, frame.Height() - 1 - y);
}

std::filesystem::path RenderFixture::OutputDir() {
  const char* configured = std::getenv("LEAPRUN_TEST_OUTPUT_DIR");
  // An empty variable counts as unset.
  std::filesystem::path dir = configured && *configured
                                  ? std::filesystem::path(configured)
                                  : std::filesystem::current_path() / "test-output" / "engine_render";
  std::filesystem::create_directories(dir);
  return dir;
}

::testing::AssertionResult ColorNear(const engine::Color32& actual, const engine::Color& expected, int tolerance) {
  const engine::Color32 want(expected);
  const int channels[3][2] = {{actual.r, want.r}, {actual.g, want.g}, {actual.b, want.b}};
  for (const auto& [got, wanted] : channels) {
    // Alpha is not compared. A difference equal to the tolerance passes: with 3, 252 is near 255
    // and 251 is not.
    if (std::abs(got - wanted) > tolerance) {
      return ::testing::AssertionFailure()
             << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ") is not near ("
             << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
