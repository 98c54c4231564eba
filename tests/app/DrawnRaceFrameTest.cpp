#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/common/RaceSession.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color32.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Window.h"
#include "race/coins/Coin.h"
#include "race/flow/GameManager.h"
#include "race/racer/Controller.h"
#include "race/tuning/FirebaseController.h"
#include "support/EngineFixture.h"
#include "support/VirtualDisplay.h"

namespace {

/// The first map's race as the game draws it, at 540 x 960 with software GL, built with the shipped scene, tuning
/// and racers, the player on autopilot; only coins on the normal maps are switched on (the shipped tuning keeps them to
/// the bonus levels).
class DrawnRaceFrameTest : public testing_support::EngineFixture {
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
    Controller* player =
        session_->StartRace(Engine(), true, error, [](GameManager&) { FirebaseController::InGameGold = true; });
    ASSERT_NE(player, nullptr) << error;
    ASSERT_TRUE(Engine().RunUntil([] { return static_cast<bool>(GameManager::Instance()->currentLevel); }, 60 * 10))
        << "the matchmaking built the level";
    Engine().RunSeconds(3.5);  // the countdown
  }
  void TearDown() override {
    renderer_.reset();
    window_.reset();
    session_.reset();
    EngineFixture::TearDown();
  }

  /// Draws the race as it stands and reads the frame back (saved under $LEAPRUN_TEST_OUTPUT_DIR as `name`).
  std::shared_ptr<engine::Texture2D> Draw(const std::string& name) {
    renderer_->RenderFrame();
    std::shared_ptr<engine::Texture2D> frame = renderer_->ReadFrame();
    if (const char* dir = std::getenv("LEAPRUN_TEST_OUTPUT_DIR"); dir && frame) {
      engine::Screenshot::WritePng(*frame, std::filesystem::path(dir) / (name + ".png"));
    }
    return frame;
  }

 private:
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<leaprun_app::RaceSession> session_;
};

/// Lit coin gold: bright red, green at about four fifths of it, little blue (the orange ground has more blue).
bool Gold(const engine::Color32& pixel) {
  return pixel.r > 120 && pixel.g > pixel.r * 0.7f && pixel.g < pixel.r * 0.88f && pixel.b < pixel.r * 0.25f;
}

/// Screen pixels (from the top) of the coins in the main camera's view.
std::vector<std::pair<int, int>> CoinsInView() {
  std::vector<std::pair<int, int>> points;
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return points;
  for (const Coin* coin : engine::Engine::Current().FindObjectsOfType<Coin>()) {
    if (!coin->GetGameObject()->ActiveInHierarchy()) continue;
    const engine::Vector3 at = camera->WorldToScreenPoint(coin->GetTransform()->Position());
    if (at.z <= 0.0f || at.x < 10.0f || at.x > 530.0f || at.y < 10.0f || at.y > 950.0f) continue;
    points.emplace_back(static_cast<int>(at.x), 959 - static_cast<int>(at.y));
  }
  return points;
}

TEST_F(DrawnRaceFrameTest, CoinsOnTheTrackShowAsGoldWhereTheyStand) {
  std::vector<std::pair<int, int>> coins = CoinsInView();
  for (int frame = 0; frame < 60 * 20 && coins.size() < 3; ++frame) {
    Step();
    coins = CoinsInView();
  }
  ASSERT_FALSE(coins.empty()) << "no coin came into view";
  const auto frame = Draw("race-coins");
  ASSERT_TRUE(frame);
  int gold = 0;
  for (const auto& [x, y] : coins) gold += Gold(frame->GetPixel(x, y)) ? 1 : 0;
  // A racer may stand in front of a coin; most show.
  EXPECT_GE(gold * 3, static_cast<int>(coins.size()) * 2) << gold << " of " << coins.size() << " coins are gold";
}

TEST_F(DrawnRaceFrameTest, TheShippedSunCastsSoftShadowsThatDarkenTheGroundBesideThem) {
  Engine().RunSeconds(2.0);
  engine::Light* sun = engine::Light::Sun();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->Shadows(), engine::LightShadows::Soft) << "the shipped tuning switches shadows on";
  const auto shadowed = Draw("race-shadows");
  sun->SetShadows(engine::LightShadows::None);
  const auto lit = Draw("race-no-shadows");
  ASSERT_TRUE(lit && shadowed);
  // The same frame twice: the shadows darken a good part of the picture, and nothing else changes.
  int darker = 0;
  int brighter = 0;
  for (int y = 0; y < lit->Height(); ++y) {
    for (int x = 0; x < lit->Width(); ++x) {
      const engine::Color32 a = lit->GetPixel(x, y);
      const engine::Color32 b = shadowed->GetPixel(x, y);
      const int before = a.r + a.g + a.b;
      const int after = b.r + b.g + b.b;
      darker += after < before - 60 ? 1 : 0;
      brighter += after > before + 3 ? 1 : 0;
    }
  }
  EXPECT_GT(darker, 1000) << "shadows on the ground";
  EXPECT_EQ(brighter, 0) << "a shadow never lightens";
}

}  // namespace
