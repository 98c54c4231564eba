#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RenderFixture.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/Screenshot.h"

namespace engine {
namespace {

using testing_support::ColorNear;
using testing_support::PixelAt;

/// Counts the pixels of a screen rectangle (bottom-left origin) that pass a test.
int Count(const Texture2D& frame, const Rect& area, const std::function<bool(Color32)>& test) {
  int count = 0;
  for (int y = static_cast<int>(area.YMin()); y < static_cast<int>(area.YMax()); ++y) {
    for (int x = static_cast<int>(area.XMin()); x < static_cast<int>(area.XMax()); ++x) {
      if (test(testing_support::PixelAt(frame, x, y))) ++count;
    }
  }
  return count;
}

bool Dark(Color32 c) { return c.r < 90 && c.g < 90 && c.b < 90; }
bool Reddish(Color32 c) { return c.r > 160 && c.g < 90 && c.b < 90; }

/// Canvas units are half a pixel: the canvas is scaled from 1080 x 1920 to the 540 x 960 window. A node at
/// anchored position (x, y) has its centre at pixel (270 + x / 2, 480 + y / 2).
class RenderWidgetsTest : public testing_support::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    canvas = MakeCanvas();
    GameObject* back = MakeNode("Back", canvas);
    Stretch(back);
    back->AddComponent<Image>();  // white
  }

  Image* ImageNode(const std::string& name, GameObject* parent, Vector2 size, Vector2 position, const Color& color) {
    auto* image = MakeNode(name, parent, size, position)->AddComponent<Image>();
    image->SetColor(color);
    return image;
  }

  GameObject* canvas = nullptr;
};

TEST_F(RenderWidgetsTest, MasksClipFadesBlendFillsCropAndRawImagesShowTheirTexture) {
  // A mask 200 px square around (120, 780) whose own graphic is hidden, holding a red bar wider than itself.
  Image* window = ImageNode("Window", canvas, {400, 400}, {-300, 600}, Color::gray);
  window->GetGameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
  ImageNode("Bar", window->GetGameObject(), {800, 100}, {0, 0}, Color::red);
  // Half-transparent black over white around (420, 780).
  GameObject* faded = MakeNode("Faded", canvas, {400, 400}, {300, 600});
  faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Stretch(MakeNode("Shade", faded));
  faded->GetTransform()->Find("Shade")->GetGameObject()->AddComponent<Image>()->SetColor(Color::black);
  // A green bar 200 px wide around (120, 480), filled to half from the left.
  Image* fill = ImageNode("Fill", canvas, {400, 100}, {-300, 0}, Color::green);
  fill->SetType(Image::Type::Filled);
  fill->SetFillAmount(0.5f);
  // A 2 x 1 texture, red then blue, over 200 px around (420, 480).
  auto texture = std::make_shared<Texture2D>(2, 1);
  texture->SetPixel(0, 0, {255, 0, 0, 255});
  texture->SetPixel(1, 0, {0, 0, 255, 255});
  auto* raw = MakeNode("Picture", canvas, {400, 100}, {300, 0})->AddComponent<RawImage>();
  raw->SetTexture(texture);

  const auto frame = DrawFrame();
  ASSERT_TRUE(frame);
  Screenshot::Capture(OutputDir() / "render_widgets_clip.png");
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 200, 780), Color::red)) << "the bar inside the mask";
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 260, 780), Color::white)) << "the bar clipped outside the mask";
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 120, 700), Color::white)) << "the mask's own graphic hidden";
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 420, 780), {0.5f, 0.5f, 0.5f, 1.0f}, 4)) << "black at half alpha on white";
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 60, 480), Color::green)) << "the filled half";
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 180, 480), Color::white)) << "the unfilled half";
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 340, 480), Color::red)) << "the texture's left pixel";
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 500, 480), Color::blue)) << "the texture's right pixel";

  // Inactive nodes and disabled graphics draw nothing.
  fill->SetEnabled(false);
  raw->GetGameObject()->SetActive(false);
  const auto after = DrawFrame();
  EXPECT_TRUE(ColorNear(PixelAt(*after, 60, 480), Color::white));
  EXPECT_TRUE(ColorNear(PixelAt(*after, 340, 480), Color::white));
}

TEST_F(RenderWidgetsTest, ANestedCanvasThatSortsOnItsOwnDrawsOverLaterSiblings) {
  GameObject* popup = MakeNode("Popup", canvas, {200, 200}, {0, 0});
  auto* nested = popup->AddComponent<Canvas>();
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(5);
  Stretch(MakeNode("Face", popup));
  popup->GetTransform()->Find("Face")->GetGameObject()->AddComponent<Image>()->SetColor(Color::magenta);
  ImageNode("Cover", canvas, {200, 200}, {0, 0}, Color::yellow);
  ImageNode("Beside", canvas, {100, 100}, {300, 0}, Color::yellow);

  const auto frame = DrawFrame();
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 270, 480), Color::magenta));
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 420, 480), Color::yellow));
  nested->SetEnabled(false);
  EXPECT_TRUE(ColorNear(PixelAt(*DrawFrame(), 270, 480), Color::yellow)) << "a disabled canvas hides its tree";
}

TEST_F(RenderWidgetsTest, TextsDrawTheirGlyphsInTheirColoursInsideTheirRectangle) {
  // A line 500 x 100 px around (270, 180) with black and red characters, and CJK characters around (270, 60).
  auto* label = MakeNode("Label", canvas, {1000, 200}, {0, -600})->AddComponent<Text>();
  label->SetText("WW<color=#FF0000>WW</color>");
  label->SetFontSize(80);
  label->SetAlignment(TextAnchor::MiddleCenter);
  label->SetColor(Color::black);
  auto* cjk = MakeNode("Names", canvas, {1000, 120}, {0, -840})->AddComponent<Text>();
  cjk->SetText("中文 한국어");
  cjk->SetFontSize(60);
  cjk->SetAlignment(TextAnchor::MiddleCenter);
  cjk->SetColor(Color::black);

  const auto frame = DrawFrame();
  Screenshot::Capture(OutputDir() / "render_widgets_text.png");
  const Rect line = Rect::MinMaxRect(20, 130, 520, 230);
  EXPECT_GT(Count(*frame, line, Dark), 200);
  EXPECT_GT(Count(*frame, line, Reddish), 200);
  // Black glyphs on the left half, red ones on the right half of the centred line.
  EXPECT_EQ(Count(*frame, Rect::MinMaxRect(270, 130, 520, 230), Dark), 0);
  EXPECT_EQ(Count(*frame, Rect::MinMaxRect(20, 130, 270, 230), Reddish), 0);
  EXPECT_EQ(Count(*frame, Rect::MinMaxRect(0, 235, 540, 400), Dark), 0) << "nothing above the label";
  EXPECT_GT(Count(*frame, Rect::MinMaxRect(20, 30, 520, 90), Dark), 100) << "CJK glyphs from the fallback font";
}

TEST_F(RenderWidgetsTest, AScreenSetToAnotherSizeIsScaledOntoTheWindow) {
  Screen::SetSize(1080, 1920);  // the phone the layout was made for, on a window half its size
  ImageNode("Square", canvas, {200, 200}, {0, 0}, Color::blue);
  const auto frame = DrawFrame();
  ASSERT_EQ(frame->Width(), 540);
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 270, 480), Color::blue));
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 315, 525), Color::blue));
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 325, 480), Color::white)) << "200 screen pixels are 100 window pixels";
}

}  // namespace
}  // namespace engine
