/*
 * Renders one small scene and checks single pixels of the frame read back. BuildScene places a
 * camera, a light, a capsule and a canvas row; the test then draws a frame, samples each area,
 * checks the draw counts, and compares a decoded screenshot with the frame. Positions and light
 * are chosen so that the expected colours are simply those assigned.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "RenderFixture.h"
#include "engine/assets/Texture2D.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Screenshot.h"

namespace engine {
namespace {

using testing_support::ColorNear;

// The sky, skin and row colours lie far apart, so a sample from the wrong area cannot pass for the
// right one.
constexpr Color kSky{0.45f, 0.70f, 0.95f, 1.0f};
constexpr Color kSkin{0.90f, 0.55f, 0.35f, 1.0f};
constexpr Color kRow[3] = {{0.9f, 0.1f, 0.1f, 1.0f}, {0.1f, 0.8f, 0.2f, 1.0f}, {0.1f, 0.2f, 0.9f, 1.0f}};

/// A sky, a capsule racer in the middle of the view lit head-on, and a row of three coloured images at the bottom.
class RenderSceneTest : public testing_support::RenderFixture {
 protected:
  void BuildScene() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // Same height as the racer, so the view axis meets the capsule's middle at pixel (270, 480).
    cameraObject->GetTransform()->SetPosition({0.0f, 1.0f, -10.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(kSky);

    // Shining along +z, straight at the surface the camera sees: ambient + light = 1 where it faces the camera.
    auto* light = GameObject::Create("Sun")->AddComponent<Light>();
    light->SetColor(Color::white);
    // With the ambient 0.2 this leaves the skin's red at 0.90 * (0.2 + 0.8) = 0.90.
    light->SetIntensity(0.8f);
    light->SetAmbient({0.2f, 0.2f, 0.2f, 1.0f});

    GameObject* racer = PrimitiveMesh::CreateObject(PrimitiveType::Capsule, "Racer");
    racer->GetTransform()->SetPosition({0.0f, 1.0f, 0.0f});
    // GetMaterial gives this renderer a material of its own, so the colour does not spread to
    // other primitives.
    racer->GetComponent<MeshRenderer>()->GetMaterial()->color = kSkin;

    GameObject* canvas = MakeCanvas();
    for (int i = 0; i < 3; ++i) {
      // Canvas units are half a pixel at 540 x 960 (the canvas is scaled from 1080 x 1920).
      GameObject* cell = MakeNode("Rank" + std::to_string(i), canvas, {200, 120}, {-300.0f + 300.0f * i, -800.0f});
      // Offsets of -300, 0 and 300 units are -150, 0 and 150 pixels from the centre, giving x =
      // 120, 270 and 420; y is 480 - 400 = 80.
      cell->AddComponent<Image>()->SetColor(kRow[i]);
    }
  }
};

TEST_F(RenderSceneTest, DrawsTheSkyTheRacerAndTheRankRow) {
  BuildScene();
  std::shared_ptr<Texture2D> frame = DrawFrame();
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->Width(), 540);
  ASSERT_EQ(frame->Height(), 960);

  // Rows count from the bottom, so 950 is near the top edge.
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 270, 950), kSky)) << "sky at the top";
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 10, 600), kSky)) << "sky beside the racer";
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 270, 480), kSkin)) << "the racer in the middle";
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(ColorNear(PixelAt(*frame, 120 + 150 * i, 80), kRow[i])) << "rank cell " << i;
  }
  // Cells are 100 pixels wide: the first ends at 170 and the second starts at 220.
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 195, 80), kSky)) << "the gap between two cells";
  EXPECT_EQ(GetRenderer().LastFrame().cameras, 1);
  // Just the capsule counts here; the three canvas images are not mesh draws.
  EXPECT_EQ(GetRenderer().LastFrame().meshDrawCalls, 1);

  const std::filesystem::path png = OutputDir() / "render_scene.png";
  ASSERT_TRUE(Screenshot::Capture(png));
  std::ifstream file(png, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::shared_ptr<Texture2D> saved = Texture2D::Decode(bytes, png.string());
  ASSERT_EQ(saved->Width(), 540);
  // Compared exactly, as PNG is lossless and the scene has not changed since the frame was drawn.
  EXPECT_EQ(PixelAt(*saved, 270, 480), PixelAt(*frame, 270, 480));
  EXPECT_EQ(PixelAt(*saved, 120, 80), PixelAt(*frame, 120, 80));
}

}  // namespace
}  // namespace engine
