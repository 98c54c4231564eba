#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/common/RaceSession.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Color32.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Window.h"
#include "race/flow/GameManager.h"
#include "screens/menu/MainMenuUi.h"
#include "screens/panels/UiManagerNew.h"
#include "screens/store/StoreManager.h"
#include "support/EngineFixture.h"
#include "support/VirtualDisplay.h"

namespace {

using GameUI::StoreItemType;
using GameUI::StoreManager;

/// The game's drawn scene at 540 x 960 with software GL, its loading over and no race searched yet, as the menu stands
/// between races, with the shipped store opened from the menu.
class StoreDrawnTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    testing_support::VirtualDisplay& display = testing_support::VirtualDisplay::Shared();
    if (!display.Available()) GTEST_SKIP() << display.Reason();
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
    Step(2);
    ASSERT_TRUE(GameManager::Instance() && GameUI::UiManagerNew::Instance());
    GameManager::Instance()->LoadingFinished();
    // The menu prepared the store when the scene started; its store button opens it.
    auto* menu = dynamic_cast<GameUI::MainMenuUi*>(GameUI::UiManagerNew::Instance()->mainMenuPanel.Get());
    ASSERT_TRUE(menu);
    menu->OpenStore();
    store_ = StoreManager::Instance();
    ASSERT_TRUE(store_);
  }
  void TearDown() override {
    renderer_.reset();
    window_.reset();
    session_.reset();
    EngineFixture::TearDown();
  }

  /// Steps a few frames (the preview dresses and poses its racer), draws and reads the frame back (saved under
  /// $LEAPRUN_TEST_OUTPUT_DIR as `name`).
  std::shared_ptr<engine::Texture2D> Draw(const std::string& name) {
    Step(3);
    renderer_->RenderFrame();
    std::shared_ptr<engine::Texture2D> frame = renderer_->ReadFrame();
    if (const char* dir = std::getenv("LEAPRUN_TEST_OUTPUT_DIR"); dir && frame) {
      engine::Screenshot::WritePng(*frame, std::filesystem::path(dir) / (name + ".png"));
    }
    return frame;
  }

  StoreManager* store_ = nullptr;

 private:
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<leaprun_app::RaceSession> session_;
};

/// Pixels of the frame's upper half (the preview, above the store's panel) lit in the hue of `r`, `g`, `b`.
int PreviewPixelsLike(const engine::Texture2D& frame, float r, float g, float b) {
  const float wantedPeak = std::max({r, g, b});
  int count = 0;
  for (int y = 0; y < frame.Height() / 2; ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      const engine::Color32 pixel = frame.GetPixel(x, y);
      const float drawn[3] = {pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f};
      const float wanted[3] = {r, g, b};
      const float drawnPeak = std::max({drawn[0], drawn[1], drawn[2]});
      bool like = drawnPeak > 0.15f;
      for (int channel = 0; like && channel < 3; ++channel) {
        like = std::abs(drawn[channel] / drawnPeak - wanted[channel] / wantedPeak) <= 0.1f;
      }
      count += like ? 1 : 0;
    }
  }
  return count;
}

// The preview racer wears the shirt the player taps: red, then green, each seen above the panel and the other gone.
TEST_F(StoreDrawnTest, ThePreviewRacerWearsTheTappedShirt) {
  store_->OnItemClicked(store_->GetItemWithData(StoreItemType::Tshirt, 1));  // plain red
  const auto red = Draw("store-red-shirt");
  ASSERT_TRUE(red);
  store_->OnItemClicked(store_->GetItemWithData(StoreItemType::Tshirt, 2));  // plain green
  const auto green = Draw("store-green-shirt");
  ASSERT_TRUE(green);

  // The shirt and sleeves change colour; the rest of the figure (red shoes, a green leaf on the head) stays.
  const int redOnRed = PreviewPixelsLike(*red, 0.898f, 0.224f, 0.208f);
  const int redOnGreen = PreviewPixelsLike(*green, 0.898f, 0.224f, 0.208f);
  const int greenOnGreen = PreviewPixelsLike(*green, 0.263f, 0.627f, 0.278f);
  const int greenOnRed = PreviewPixelsLike(*red, 0.263f, 0.627f, 0.278f);
  EXPECT_GT(redOnRed - redOnGreen, 5000) << redOnRed << " red pixels, then " << redOnGreen;
  EXPECT_GT(greenOnGreen - greenOnRed, 5000) << greenOnGreen << " green pixels, then " << greenOnRed;
}

}  // namespace
