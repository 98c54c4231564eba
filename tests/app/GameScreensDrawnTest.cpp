#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/GameScreen.h"
#include "app/common/InstantRewardsSdk.h"
#include "app/common/RaceSession.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Color32.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Window.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/progress/GameKeys.h"
#include "race/racer/Controller.h"
#include "screens/finish/FinishUi.h"
#include "screens/menu/MainMenuUi.h"
#include "screens/panels/PanelTexts.h"
#include "screens/panels/UiManagerNew.h"
#include "support/EngineFixture.h"
#include "support/VirtualDisplay.h"

namespace {

using leaprun_app::GameScreen;
using leaprun_app::ShownScreen;

struct Language {
  engine::SystemLanguage system;
  const char* name;
};

/// The rectangle of `transform` in the frame's pixels, rows counted from the top.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

PixelRect PixelsOf(const engine::RectTransform& transform, const engine::Texture2D& frame) {
  const engine::Rect rect = transform.WorldRect();
  PixelRect pixels;
  pixels.left = std::clamp(static_cast<int>(rect.XMin()), 0, frame.Width());
  pixels.right = std::clamp(static_cast<int>(rect.XMax()), 0, frame.Width());
  pixels.top = std::clamp(frame.Height() - static_cast<int>(rect.YMax()), 0, frame.Height());
  pixels.bottom = std::clamp(frame.Height() - static_cast<int>(rect.YMin()), 0, frame.Height());
  return pixels;
}

/// Pixels within `rect` drawn within 64 levels per channel of `colour` (a text fading in or out still counts).
int PixelsLike(const engine::Texture2D& frame, const PixelRect& rect, const engine::Color& colour) {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      const engine::Color32 pixel = frame.GetPixel(x, y);
      const bool like = std::abs(pixel.r - colour.r * 255.0f) <= 64.0f &&
                        std::abs(pixel.g - colour.g * 255.0f) <= 64.0f &&
                        std::abs(pixel.b - colour.b * 255.0f) <= 64.0f;
      count += like ? 1 : 0;
    }
  }
  return count;
}

/// The texts of the screen whose glyphs show in the frame: ink of the text's colour inside its rectangle.
std::vector<std::string> DrawnTexts(GameScreen screen, const engine::Texture2D& frame) {
  std::vector<std::string> drawn;
  engine::GameObject* root = leaprun_app::ScreenObject(screen);
  if (!root) return drawn;
  for (engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(text->GetGameObject()->GetTransform());
    if (!rect || !text->IsActiveAndEnabled() || text->ParsedText().empty()) continue;
    if (PixelsLike(frame, PixelsOf(*rect, frame), text->GetColor()) >= 8) drawn.push_back(text->ParsedText());
  }
  return drawn;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

/// The game's screens drawn at 540 x 960 with software GL, as a player in each language sees them: the loading
/// panel, the main menu, the matchmaking, the race, the finish panel, the store, the world records and the bonus
/// level's screens. Each picture is written to $LEAPRUN_TEST_OUTPUT_DIR as "<screen>-<language>.png".
class GameScreensDrawnTest : public testing_support::EngineFixture, public testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    testing_support::VirtualDisplay& display = testing_support::VirtualDisplay::Shared();
    if (!display.Available()) GTEST_SKIP() << display.Reason();
    Platform().SetSystemLanguage(GetParam().system);
    engine::Window::Options options;
    options.hidden = true;
    std::string error;
    window_ = engine::Window::Open(options, &error);
    if (!window_) GTEST_SKIP() << "no window on display " << display.Name() << ": " << error;
  }
  void TearDown() override {
    window_.reset();
    session_.reset();
    EngineFixture::TearDown();
  }

  /// Starts the game on the player's store in the fixture's folder; `before` runs on the opened store first.
  void StartGame(const std::function<void()>& before = {}) {
    session_.reset();
    session_ = std::make_unique<leaprun_app::RaceSession>(leaprun_app::RaceStore::Persistent);
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    if (before) before();
    // These pictures are of the game's own screens: the SDK's start (its backend, its consent window) is the
    // playthrough test's subject, so the stand-in that answers at once starts the game here.
    session_->UseRewardsSdk(std::make_unique<leaprun_app::InstantRewardsSdk>());
    std::string error;
    ASSERT_TRUE(session_->RegisterGameScene("Scenes/MapsRace", true, error)) << error;
    player_ = session_->StartGame(Engine(), true, error);
    ASSERT_NE(player_, nullptr) << error;
  }

  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const double until = engine::Time::CurrentTimeAsDouble() + seconds;
    while (!done()) {
      if (engine::Time::CurrentTimeAsDouble() > until) return false;
      Step();
    }
    return true;
  }
  bool RunUntilShown(GameScreen screen, double seconds) {
    return RunUntil([screen] { return ShownScreen() == screen; }, seconds);
  }

  /// Draws the frame and writes it as "<name>-<language>.png" into the test's output folder: $LEAPRUN_TEST_OUTPUT_DIR,
  /// else "game-screens" beside the test program. The renderer is there only while a frame is drawn, so the frames
  /// stepped in between (a whole race) are not drawn; its first frame lays the texts out with its fonts.
  std::shared_ptr<engine::Texture2D> Draw(const std::string& name) {
    auto renderer = std::make_unique<engine::Renderer>(Engine(), window_.get());
    EXPECT_TRUE(renderer->IsActive()) << renderer->Error();
    if (!renderer->IsActive()) return nullptr;
    renderer->SetPresenting(false);
    Step();
    renderer->RenderFrame();
    std::shared_ptr<engine::Texture2D> frame = renderer->ReadFrame();
    renderer.reset();
    Step();  // the frame that forgets the renderer's hook
    const char* configured = std::getenv("LEAPRUN_TEST_OUTPUT_DIR");
    const std::filesystem::path folder =
        configured && *configured ? std::filesystem::path(configured)
                                  : std::filesystem::read_symlink("/proc/self/exe").parent_path() / "game-screens";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (frame) engine::Screenshot::WritePng(*frame, folder / (name + "-" + GetParam().name + ".png"));
    return frame;
  }

  /// Draws the screen shown now and checks that it is `screen` and that one of `texts` is among its drawn texts.
  std::shared_ptr<engine::Texture2D> DrawScreen(GameScreen screen, const std::string& name,
                                                const std::vector<std::string>& texts) {
    EXPECT_EQ(ShownScreen(), screen) << name;
    std::shared_ptr<engine::Texture2D> frame = Draw(name);
    if (!frame) {
      ADD_FAILURE() << "no frame for " << name;
      return frame;
    }
    const std::vector<std::string> drawn = DrawnTexts(screen, *frame);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& text) { return Contains(drawn, text); }))
        << name << ": none of " << testing::PrintToString(texts)
        << " is drawn; drawn: " << testing::PrintToString(drawn);
    return frame;
  }

  GameUI::MainMenuUi* Menu() const {
    return dynamic_cast<GameUI::MainMenuUi*>(GameUI::UiManagerNew::Instance()->mainMenuPanel.Get());
  }

  Controller* player_ = nullptr;

 private:
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<leaprun_app::RaceSession> session_;
};

TEST_P(GameScreensDrawnTest, EachScreenDrawsInThePlayersLanguage) {
  StartGame();
  if (HasFatalFailure()) return;
  // The loading panel: its dark background over the whole frame and its text.
  const auto loading = DrawScreen(GameScreen::Loading, "loading", {GameUI::PanelText("loading") + "..."});
  ASSERT_TRUE(loading);
  const engine::Color32 middle = loading->GetPixel(loading->Width() / 2, loading->Height() / 2);
  EXPECT_LT(std::max({middle.r, middle.g, middle.b}), 90) << "the loading panel's dark background over the sky";

  ASSERT_TRUE(RunUntilShown(GameScreen::MainMenu, 1.0));
  const auto menu = DrawScreen(GameScreen::MainMenu, "main-menu", {GameUI::PanelText("tapToStart")});
  ASSERT_TRUE(menu);
  const auto* play = dynamic_cast<const engine::RectTransform*>(Menu()->playButton->GetGameObject()->GetTransform());
  ASSERT_TRUE(play);
  const PixelRect button = PixelsOf(*play, *menu);
  const int area = (button.right - button.left) * (button.bottom - button.top);
  EXPECT_GT(PixelsLike(*menu, button, Menu()->playButton->GetComponent<engine::Image>()->GetColor()), area / 2)
      << "the Play button is drawn in its colour";

  Menu()->playButton->Press();
  ASSERT_TRUE(RunUntilShown(GameScreen::Matchmaking, 1.0));
  Engine().RunSeconds(0.5);
  DrawScreen(GameScreen::Matchmaking, "matchmaking",
             {GameUI::PanelText("lastManTip1"), GameUI::PanelText("genericTip1"), GameUI::PanelText("genericTip2")});

  ASSERT_TRUE(RunUntil([this] { return player_->isGamePlaying; }, 30.0));
  Engine().RunSeconds(3.0);
  Draw("race");

  ASSERT_TRUE(RunUntilShown(GameScreen::Finish, 600.0));
  Engine().RunSeconds(1.0);
  DrawScreen(GameScreen::Finish, "finish", {GameUI::PanelText("leaderboard"), GameUI::PanelText("exit")});

  GameUI::UiManagerNew::Instance()->finishPanel->returnToMainMenuButton->Press();
  ASSERT_TRUE(RunUntilShown(GameScreen::MainMenu, 2.0));
  Menu()->openStoreButton->Press();
  ASSERT_TRUE(RunUntilShown(GameScreen::Store, 1.0));
  Engine().RunSeconds(0.5);
  DrawScreen(GameScreen::Store, "store", {"100"});
  Menu()->closeStoreButton->Press();
  ASSERT_TRUE(RunUntilShown(GameScreen::MainMenu, 1.0));

  // The shipped tuning hides the menu's record button: the panel is opened as that button opens it.
  GameUI::UiManagerNew::Instance()->ShowPanel(UiPanelType::WorldRecord);
  ASSERT_TRUE(RunUntilShown(GameScreen::WorldRecords, 1.0));
  Engine().RunSeconds(0.5);
  DrawScreen(GameScreen::WorldRecords, "world-records", {"Map 1"});
}

TEST_P(GameScreensDrawnTest, TheBonusLevelsScreensDrawInThePlayersLanguage) {
  // A player two seasons on, whom the next Play takes to a bonus level.
  StartGame([] {
    engine::PlayerPrefs::SetInt(GameKeys::currentSeason, 3);
    engine::PlayerPrefs::SetInt(GameKeys::lastPlayedBonusLevelID, 1);
  });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(RunUntilShown(GameScreen::MainMenu, 1.0));
  Menu()->playButton->Press();
  ASSERT_TRUE(RunUntilShown(GameScreen::BonusLoading, 1.0));
  Engine().RunSeconds(1.0);
  DrawScreen(GameScreen::BonusLoading, "bonus-loading", {GameUI::PanelText("collectCoins")});
  ASSERT_TRUE(RunUntilShown(GameScreen::BonusResult, 600.0));
  Engine().RunSeconds(1.0);
  DrawScreen(GameScreen::BonusResult, "bonus-result", {GameUI::PanelText("youEarned")});
}

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers the screens are drawn in English and in one language of another script.
INSTANTIATE_TEST_SUITE_P(Languages, GameScreensDrawnTest,
                         testing::Values(Language{engine::SystemLanguage::English, "en"},
                                         Language{engine::SystemLanguage::Japanese, "ja"}),
                         [](const testing::TestParamInfo<Language>& language) {
                           return std::string(language.param.name);
                         });
#else
INSTANTIATE_TEST_SUITE_P(Languages, GameScreensDrawnTest,
                         testing::Values(Language{engine::SystemLanguage::English, "en"},
                                         Language{engine::SystemLanguage::Russian, "ru"},
                                         Language{engine::SystemLanguage::ChineseSimplified, "zh"},
                                         Language{engine::SystemLanguage::Japanese, "ja"}),
                         [](const testing::TestParamInfo<Language>& language) {
                           return std::string(language.param.name);
                         });
#endif

}  // namespace
