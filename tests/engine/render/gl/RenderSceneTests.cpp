#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "RenderFixture.h"
#include "engine/assets/Texture2D.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/WorldText.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/gl/Screenshot.h"
#include "support/EngineFixture.h"
#include "support/VirtualDisplay.h"

namespace engine {
namespace {

using testing_support::ColorNear;
using testing_support::PixelAt;

constexpr Color kSky{0.45f, 0.70f, 0.95f, 1.0f};
constexpr Color kSkin{0.90f, 0.55f, 0.35f, 1.0f};
constexpr Color kRow[3] = {{0.9f, 0.1f, 0.1f, 1.0f}, {0.1f, 0.8f, 0.2f, 1.0f}, {0.1f, 0.2f, 0.9f, 1.0f}};

/// A sky, a capsule racer in the middle of the view lit head-on, and a row of three coloured images at the bottom.
class RenderSceneTest : public testing_support::RenderFixture {
 protected:
  void BuildScene() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0.0f, 1.0f, -10.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(kSky);

    // Shining along +z, straight at the surface the camera sees: ambient + light = 1 where it faces the camera.
    auto* light = GameObject::Create("Sun")->AddComponent<Light>();
    light->SetColor(Color::white);
    light->SetIntensity(0.8f);
    light->SetAmbient({0.2f, 0.2f, 0.2f, 1.0f});

    GameObject* racer = PrimitiveMesh::CreateObject(PrimitiveType::Capsule, "Racer");
    racer->GetTransform()->SetPosition({0.0f, 1.0f, 0.0f});
    racer->GetComponent<MeshRenderer>()->GetMaterial()->color = kSkin;

    GameObject* canvas = MakeCanvas();
    for (int i = 0; i < 3; ++i) {
      // Canvas units are half a pixel at 540 x 960 (the canvas is scaled from 1080 x 1920).
      GameObject* cell = MakeNode("Rank" + std::to_string(i), canvas, {200, 120}, {-300.0f + 300.0f * i, -800.0f});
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

  EXPECT_TRUE(ColorNear(PixelAt(*frame, 270, 950), kSky)) << "sky at the top";
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 10, 600), kSky)) << "sky beside the racer";
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 270, 480), kSkin)) << "the racer in the middle";
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(ColorNear(PixelAt(*frame, 120 + 150 * i, 80), kRow[i])) << "rank cell " << i;
  }
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 195, 80), kSky)) << "the gap between two cells";
  EXPECT_EQ(GetRenderer().LastFrame().cameras, 1);
  EXPECT_EQ(GetRenderer().LastFrame().meshDrawCalls, 1);

  const std::filesystem::path png = OutputDir() / "render_scene.png";
  ASSERT_TRUE(Screenshot::Capture(png));
  std::ifstream file(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::shared_ptr<Texture2D> saved = Texture2D::Decode(bytes, png.string());
  ASSERT_EQ(saved->Width(), 540);
  EXPECT_EQ(PixelAt(*saved, 270, 480), PixelAt(*frame, 270, 480));
  EXPECT_EQ(PixelAt(*saved, 120, 80), PixelAt(*frame, 120, 80));
}

// A program holds the picture back while it builds a scene: frames are drawn and can be read, but the window shows
// none of them until presenting is switched on again.
class PresentingTest : public testing_support::EngineFixture {};

TEST_F(PresentingTest, FramesHeldBackAreDrawnButNotShownInTheWindow) {
  testing_support::VirtualDisplay& display = testing_support::VirtualDisplay::Shared();
  if (!display.Available()) GTEST_SKIP() << display.Reason();
  std::string error;
  auto shown = Window::Open(Window::Options{}, &error);
  if (!shown) GTEST_SKIP() << "no visible window: " << error;
  Renderer renderer(Engine(), shown.get());
  ASSERT_TRUE(renderer.IsActive()) << renderer.Error();
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform()->SetPosition({0.0f, 0.0f, -10.0f});
  cameraObject->AddComponent<Camera>()->SetClearFlags(CameraClearFlags::SolidColor);
  GameObject* box = PrimitiveMesh::CreateObject(PrimitiveType::Box, "Box");
  box->GetComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(kSkin, MaterialShader::Unlit));

  renderer.SetPresenting(false);
  Step(3);
  EXPECT_EQ(renderer.FramesPresented(), 0);
  EXPECT_GE(renderer.FramesDrawn(), 3);
  const auto frame = renderer.ReadFrame();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(ColorNear(PixelAt(*frame, frame->Width() / 2, frame->Height() / 2), kSkin)) << "drawn all the same";
  renderer.SetPresenting(true);
  Step();
  EXPECT_EQ(renderer.FramesPresented(), 1);
}

/// A camera at the origin looking along +z at boxes 10 units away, without a light.
class SceneFixture : public testing_support::RenderFixture {
 protected:
  Camera* MakeCamera(const char* name, float depth) {
    GameObject* object = GameObject::Create(name);
    object->SetTag("MainCamera");
    auto* camera = object->AddComponent<Camera>();
    camera->SetDepth(depth);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::black);
    return camera;
  }
  /// A box 10 units ahead whose centre lands on pixel x (at the middle height).
  GameObject* Box(const char* name, float pixelX, float distance = 10.0f) {
    GameObject* box = PrimitiveMesh::CreateObject(PrimitiveType::Box, name);
    const float halfWidth = distance * std::tan(30.0f * Mathf::Deg2Rad) * 540.0f / 960.0f;
    box->GetTransform()->SetPosition({(pixelX / 270.0f - 1.0f) * halfWidth, 0.0f, distance});
    return box;
  }
};

TEST_F(SceneFixture, ASharedMaterialRecoloursEveryRendererAndAnOwnMaterialOnlyItsOwn) {
  MakeCamera("Main Camera", 0);
  auto material = std::make_shared<Material>(Color::green, MaterialShader::Unlit);
  GameObject* left = Box("Left", 135);
  GameObject* right = Box("Right", 405);
  left->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
  right->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
  auto frame = DrawFrame();
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 135, 480), Color::green));
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 405, 480), Color::green));

  material->color = Color::blue;
  frame = DrawFrame();
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 135, 480), Color::blue));
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 405, 480), Color::blue));

  right->GetComponent<MeshRenderer>()->GetMaterial()->color = Color::red;
  frame = DrawFrame();
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 135, 480), Color::blue));
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 405, 480), Color::red));
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 270, 480), Color::black)) << "the background between them";
}

// A box 10 units ahead of a wall twice as far, lit from a little to the left: with shadows on, the box's shadow falls
// on the wall 10 tan 20° = 3.6 units to the right of it, 150 pixels right of the middle, and darkens the wall there.
TEST_F(SceneFixture, TheSunsShadowDarkensTheWallBehindABoxOnlyWhenItCastsShadows) {
  MakeCamera("Main Camera", 0);
  auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
  sun->GetTransform()->SetEulerAngles({0.0f, 20.0f, 0.0f});
  GameObject* wall = PrimitiveMesh::CreateObject(PrimitiveType::Quad, "Wall");
  wall->GetTransform()->SetPosition({0.0f, 0.0f, 20.0f});
  wall->GetTransform()->SetLocalScale({40.0f, 40.0f, 1.0f});
  Box("Box", 270);
  const struct {
    LightShadows shadows;
    bool darkened;
  } cases[] = {{LightShadows::None, false}, {LightShadows::Hard, true}, {LightShadows::Soft, true}};
  int unshadowedBox = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shadows));
    sun->SetShadows(c.shadows);
    const auto frame = DrawFrame();
    const Color32 inShadow = PixelAt(*frame, 421, 480);
    const Color32 beside = PixelAt(*frame, 100, 480);
    if (c.darkened) {
      EXPECT_LT(inShadow.r + 40, beside.r) << "the shadow is darker than the wall beside it";
      EXPECT_GT(GetRenderer().LastFrame().shadowDrawCalls, 0);
    } else {
      EXPECT_NEAR(inShadow.r, beside.r, 2) << "no shadow";
      EXPECT_EQ(GetRenderer().LastFrame().shadowDrawCalls, 0);
    }
    // The lit face of the caster does not shadow itself.
    const int box = PixelAt(*frame, 270, 480).r;
    if (unshadowedBox < 0) unshadowedBox = box;
    EXPECT_NEAR(box, unshadowedBox, 2) << "the box's own face";
  }
}

TEST_F(SceneFixture, TexturesTileGradientsBlendAndTransparentSurfacesShowWhatIsBehind) {
  MakeCamera("Main Camera", 0);
  // A 2 x 1 texture tiled twice across a quad 4 units wide: red, blue, red, blue from left to right.
  auto checker = std::make_shared<Texture2D>(2, 1);
  checker->SetPixel(0, 0, {255, 0, 0, 255});
  checker->SetPixel(1, 0, {0, 0, 255, 255});
  GameObject* tiles = PrimitiveMesh::CreateObject(PrimitiveType::Quad, "Tiles");
  tiles->GetTransform()->SetPosition({0.0f, 2.0f, 10.0f});
  tiles->GetTransform()->SetLocalScale({4.0f, 1.0f, 1.0f});
  Material* tiled = tiles->GetComponent<MeshRenderer>()->GetMaterial();
  tiled->shader = MaterialShader::Unlit;
  tiled->mainTexture = checker;
  tiled->mainTextureScale = {2.0f, 1.0f};
  // A gradient quad below it: bottom colour at its lower edge, top colour at its upper edge.
  GameObject* sky = PrimitiveMesh::CreateObject(PrimitiveType::Quad, "Sky");
  sky->GetTransform()->SetPosition({0.0f, -2.0f, 10.0f});
  sky->GetTransform()->SetLocalScale({4.0f, 2.0f, 1.0f});
  Material* gradient = sky->GetComponent<MeshRenderer>()->GetMaterial();
  gradient->shader = MaterialShader::VerticalGradient;
  gradient->SetColor("_GradientBottomColor", Color::black);
  gradient->SetColor("_GradientTopColor", Color::white);
  // A half-transparent white box halfway between the camera and the last blue tile.
  GameObject* glass = PrimitiveMesh::CreateObject(PrimitiveType::Box, "Glass");
  glass->GetTransform()->SetPosition({0.75f, 1.0f, 5.0f});
  glass->GetTransform()->SetLocalScale({0.4f, 0.4f, 0.4f});
  Material* clear = glass->GetComponent<MeshRenderer>()->GetMaterial();
  clear->shader = MaterialShader::Unlit;
  clear->color = {1.0f, 1.0f, 1.0f, 0.5f};
  clear->transparent = true;

  const auto frame = DrawFrame();
  Screenshot::Capture(OutputDir() / "render_materials.png");
  Camera* camera = Camera::Main();
  auto pixelOf = [&](const Vector3& world) {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return PixelAt(*frame, static_cast<int>(p.x), static_cast<int>(p.y));
  };
  // At the texel centres (filtering blends between them).
  EXPECT_TRUE(ColorNear(pixelOf({-1.5f, 2.0f, 10.0f}), Color::red));
  EXPECT_TRUE(ColorNear(pixelOf({-0.5f, 2.0f, 10.0f}), Color::blue));
  EXPECT_TRUE(ColorNear(pixelOf({0.5f, 2.0f, 10.0f}), Color::red)) << "the texture repeats";
  EXPECT_TRUE(ColorNear(pixelOf({0.0f, -2.0f, 10.0f}), {0.5f, 0.5f, 0.5f, 1.0f}, 6)) << "halfway up the gradient";
  EXPECT_LT(pixelOf({0.0f, -2.9f, 10.0f}).r, 40);
  EXPECT_GT(pixelOf({0.0f, -1.1f, 10.0f}).r, 215);
  // Through the glass: the blue tile lightened halfway to white.
  EXPECT_TRUE(ColorNear(pixelOf({1.5f, 2.0f, 10.0f}), {0.5f, 0.5f, 1.0f, 1.0f}, 4));
}

TEST_F(SceneFixture, CamerasDrawInDepthOrderEachTheLayersOfItsMask) {
  Camera* world = MakeCamera("Main Camera", 0);
  world->SetCullingMask(~(1 << 5));
  Camera* overlay = MakeCamera("Overlay Camera", 1);
  overlay->GetGameObject()->SetTag("Untagged");
  overlay->SetClearFlags(CameraClearFlags::Depth);
  overlay->SetCullingMask(1 << 5);
  // The overlay camera's box is farther away but drawn after the depth was cleared, so it covers the near one.
  GameObject* near = Box("Near", 270, 8.0f);
  near->GetComponent<MeshRenderer>()->GetMaterial()->color = Color::green;
  GameObject* far = Box("Far", 270, 20.0f);
  far->SetLayer(5);
  far->GetComponent<MeshRenderer>()->GetMaterial()->color = Color::red;
  // On layer 5 too, but far to the side: the main camera would draw it, the overlay one does not see its layer 0.
  Box("Hidden", 60)->SetLayer(5);
  Box("Shown", 480);

  const auto frame = DrawFrame();
  EXPECT_EQ(GetRenderer().LastFrame().cameras, 2);
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 270, 480), Color::red));
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 60, 480), Color::white)) << "layer 5 drawn by the overlay camera";
  EXPECT_TRUE(ColorNear(PixelAt(*frame, 480, 480), Color::white));
  EXPECT_EQ(GetRenderer().LastFrame().meshDrawCalls, 4);

  overlay->SetEnabled(false);
  const auto second = DrawFrame();
  EXPECT_TRUE(ColorNear(PixelAt(*second, 270, 480), Color::green));
  EXPECT_TRUE(ColorNear(PixelAt(*second, 60, 480), Color::black)) << "the main camera leaves layer 5 out";
}

// An overlay that paints the whole window opaquely, as a loading screen does, hides every camera's picture: the
// cameras are left out of the frame. Anything that lets the world show through, or leaves a strip of it, has them
// drawn as before.
TEST_F(SceneFixture, ACameraIsDrawnUnlessAnOpaqueOverlayCoversTheWholeWindow) {
  constexpr Color kCover{0.05f, 0.07f, 0.14f, 1.0f};
  struct Case {
    const char* name;
    std::function<void(GameObject& cover)> change;
    bool hidden;
  };
  const Case cases[] = {
      {"an opaque untextured image over the whole window", [](GameObject&) {}, true},
      {"the same under a nested child", [](GameObject&) {}, true},
      {"the image slightly transparent",
       [](GameObject& cover) {
         cover.GetComponent<Image>()->SetColor({0.05f, 0.07f, 0.14f, 0.99f});
       },
       false},
      {"a canvas group fading it", [](GameObject& cover) { cover.AddComponent<CanvasGroup>()->SetAlpha(0.5f); }, false},
      {"a strip of the window left uncovered",
       [](GameObject& cover) {
         Stretch(&cover, {0, 4}, {0, 0});
       },
       false},
      {"the image turned a little",
       [](GameObject& cover) {
         cover.GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, 5.0f});
       },
       false},
      {"the image switched off", [](GameObject& cover) { cover.GetComponent<Image>()->SetEnabled(false); }, false},
      {"a texture that may be transparent",
       [](GameObject& cover) {
         auto texture = std::make_shared<Texture2D>(2, 2);
         cover.GetComponent<Image>()->SetSprite(
             std::make_shared<Sprite>("Opaque?", texture, Rect(0.0f, 0.0f, 2.0f, 2.0f)));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* camera = MakeCamera("Main Camera", 0)->GetGameObject();
    GameObject* box = Box("Box", 270);
    GameObject* canvas = MakeCanvas("Loading", 40);
    GameObject* parent = canvas;
    if (std::string_view(c.name).starts_with("the same under")) {
      parent = MakeNode("Holder", canvas);
      Stretch(parent);
    }
    GameObject* cover = MakeNode("Cover", parent);
    Stretch(cover);
    cover->AddComponent<Image>()->SetColor(kCover);
    c.change(*cover);

    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(GetRenderer().LastFrame().cameras, c.hidden ? 0 : 1);
    EXPECT_EQ(GetRenderer().LastFrame().meshDrawCalls, c.hidden ? 0 : 1);
    if (c.hidden) {
      EXPECT_TRUE(ColorNear(PixelAt(*frame, 270, 480), kCover)) << "the window shows the overlay";
    }
    for (GameObject* object : {camera, box, canvas}) Object::DestroyImmediate(object);
  }
}

TEST_F(SceneFixture, WorldTextLabelsFaceTheCameraAboveTheirObject) {
  Camera* camera = MakeCamera("Main Camera", 0);
  camera->SetBackgroundColor(Color::white);
  GameObject* racer = GameObject::Create("Racer");
  racer->GetTransform()->SetPosition({0.0f, 0.0f, 10.0f});
  GameObject* name = GameObject::Create("Name", racer->GetTransform());
  name->GetTransform()->SetLocalPosition({0.0f, 2.0f, 0.0f});
  auto* label = name->AddComponent<WorldText>();
  label->SetText("PLAYER");
  label->SetColor(Color::black);
  label->SetFontSize(1.0f);

  const auto frame = DrawFrame();
  Screenshot::Capture(OutputDir() / "render_world_text.png");
  EXPECT_EQ(GetRenderer().LastFrame().worldTexts, 1);
  const Vector3 centre = camera->WorldToScreenPoint(name->GetTransform()->Position());
  const float line = camera->WorldToScreenPoint({0, 2.5f, 10}).y - camera->WorldToScreenPoint({0, 1.5f, 10}).y;
  int dark = 0;
  int darkLeft = 0;
  for (int y = static_cast<int>(centre.y - line / 2); y < static_cast<int>(centre.y + line / 2); ++y) {
    for (int x = 0; x < 540; ++x) {
      if (PixelAt(*frame, x, y).r < 100) {
        ++dark;
        if (x < centre.x) ++darkLeft;
      }
    }
  }
  EXPECT_GT(dark, 200) << "the label is drawn a line high around its object";
  EXPECT_GT(darkLeft, dark / 4) << "centred on it";
  EXPECT_LT(darkLeft, dark * 3 / 4);
  int above = 0;
  for (int x = 0; x < 540; ++x) above += PixelAt(*frame, x, static_cast<int>(centre.y + line)).r < 100 ? 1 : 0;
  EXPECT_EQ(above, 0);
}

}  // namespace
}  // namespace engine
