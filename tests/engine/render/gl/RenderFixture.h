#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/Texture2D.h"
#include "engine/math/Color32.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Window.h"
#include "support/CanvasFixture.h"

namespace testing_support {

/// A headless-clocked engine drawing into a hidden 540 x 960 window on the virtual display with software GL. Skips
/// the test, saying why, when no display or GL context can be had.
class RenderFixture : public CanvasFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::Window& GetWindow() { return *window_; }
  engine::Renderer& GetRenderer() { return *renderer_; }
  /// Steps one frame (which draws it) and reads it back.
  std::shared_ptr<engine::Texture2D> DrawFrame();
  /// Where drawn frames are saved: $LEAPRUN_TEST_OUTPUT_DIR, else test-output/engine_render under the working folder.
  static std::filesystem::path OutputDir();

 private:
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Renderer> renderer_;
};

/// The pixel at x, y counted from the bottom-left, as the screen counts.
engine::Color32 PixelAt(const engine::Texture2D& frame, int x, int y);

/// True when every channel of `actual` is within `tolerance` of `expected` (0..255).
::testing::AssertionResult ColorNear(const engine::Color32& actual, const engine::Color& expected, int tolerance = 3);

}  // namespace testing_support
