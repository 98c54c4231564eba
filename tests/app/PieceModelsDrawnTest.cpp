/*
 * Renders race pieces in a hidden window and judges the picture by counting pixels close to given
 * colours. The fixture opens a window and a renderer, aims a fixed camera at the origin and adds
 * the race view; a test then builds pieces there, steps one frame and reads it back. One test
 * walks through a table of kinds, drawing and destroying one piece at a time so that colours
 * cannot mix, and the other expects nothing but sky. Without a usable display or window the tests
 * are skipped, not failed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/math/Color32.h"

#include "app/common/PieceKind.h"
#include "app/common/PieceModels.h"
#include "app/common/RaceView.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/Window.h"
#include "race/ai/TriggerInfo.h"
#include "race/coins/Coin.h"
#include "race/obstacles/AirBootsPlatform.h"
#include "race/obstacles/LadderPlatform.h"
#include "race/obstacles/PolePlatform.h"
#include "race/obstacles/Swing.h"
#include "race/obstacles/Zipline.h"
#include "race/pieces/BreakForce.h"
#include "race/pieces/FlipPlatform.h"
#include "race/pieces/ForceArea.h"
#include "race/pieces/MovingPlatform.h"
#include "race/pieces/Ramp.h"
#include "race/pieces/SlidePlatform.h"
#include "race/pieces/SpeedArea.h"
#include "race/pieces/Teleport.h"
#include "race/pieces/Trampoline.h"
#include "support/EngineFixture.h"
#include "support/VirtualDisplay.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using leaprun_app::PieceKind;
using leaprun_app::PieceModels;

// The clear colour of the camera, and the exact value an empty frame is compared with, so no
// piece's colour should come near it.
const engine::Color sky{0.2f, 0.2f, 0.25f, 1.0f};

/// One piece of each kind, alone in front of a plain sky, drawn by the race view with no light (so every surface shows
/// its material's colour as it is), seen from a little above as the race camera sees the course.
class PieceModelsDrawnTest : public testing_support::EngineFixture {
 protected:
  // A missing display or window is a matter of the machine and skips the test, while a renderer
  // that fails in an open window is an error. TearDown still runs after a skip, when resetting the
  // null pointers does nothing.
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
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    const engine::Quaternion look = engine::Quaternion::Euler(25.0f, 0.0f, 0.0f);
    // Moves the camera back 30 units along its own line of sight, which keeps the origin in the
    // centre of the picture: with a pitch of 25 degrees it stands near (0, 12.7, -27.2).
    cameraObject->GetTransform()->SetPositionAndRotation(look * Vector3{0.0f, 0.0f, -30.0f}, look);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Without perspective a piece's size in pixels does not depend on the camera's distance, so
    // the pixel limits below hold wherever it stands on that line.
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(sky);
    // Added before any piece exists; the tests build theirs afterwards and rely on the view
    // picking them up in the next step.
    GameObject::Create("Race View")->AddComponent<leaprun_app::RaceView>();
  }

  // The renderer was given a raw pointer to the window, so it has to go first.
  void TearDown() override {
    renderer_.reset();
    window_.reset();
    EngineFixture::TearDown();
  }

  /// Steps one frame (which draws it) and reads it back.
  std::shared_ptr<engine::Texture2D> DrawFrame() {
    // Pieces built since the last step appear in this frame; callers check the result for null
    // before they count.
    Step();
    return renderer_->ReadFrame();
  }

  /// A piece object at the origin with a box collider of `size`.
  static GameObject* Piece(const std::string& name, const Vector3& size, bool trigger = true) {
    // Triggers are the default because most of the pieces here are passed through; platforms to
    // stand on pass false.
    GameObject* piece = GameObject::Create(name);
    auto* box = piece->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return piece;
  }

  /// Pixels of the frame within `tolerance` of `color`.
  static int Count(const engine::Texture2D& frame, const engine::Color& color, int tolerance = 4) {
    // Compares in the whole-number channels of Color32, with the tolerance inclusive: a wanted 100
    // with tolerance 4 accepts 96 to 104. All three channels must match, and alpha is ignored.
    const engine::Color32 want(color);
    int count = 0;
    for (int y = 0; y < frame.Height(); ++y) {
      for (int x = 0; x < frame.Width(); ++x) {
        const engine::Color32 got = frame.GetPixel(x, y);
        count += std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                         std::abs(got.b - want.b) <= tolerance
                     ? 1
                     : 0;
      }
    }
    return count;
  }

 private:
  // Declared before the renderer, so that implicit destruction, which runs in reverse, also ends
  // with the window.
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::Renderer> renderer_;
};

// One row of the table. `build` returns the object that carries the collider, which need not be
// the root of what it created.
struct KindCase {
  const char* name;
  PieceKind kind;
  std::function<GameObject*()> build;
};

// Each case passes through the same steps: build, check the classification, draw, count, destroy.
// A failure names its case through the scoped trace.
TEST_F(PieceModelsDrawnTest, EachKindIsDrawnInItsOwnColourWhereItStands) {
  // Sizes shared by several cases: a flat slab for platforms and a tall box for areas.
  const Vector3 pad{2.0f, 0.5f, 6.0f};
  const Vector3 volume{3.0f, 3.0f, 6.0f};
  const std::vector<KindCase> cases = {
      {"ladder", PieceKind::Ladder,
       [] {
         GameObject* p = Piece("Ladder", {2.5f, 6.0f, 6.0f});
         p->AddComponent<LadderPlatform>();
         return p;
       }},
      {"pole", PieceKind::Pole,
       [] {
         GameObject* p = Piece("Pole", {1.5f, 8.0f, 6.0f});
         p->AddComponent<PolePlatform>();
         return p;
       }},
      {"swing", PieceKind::SwingSeat,
       [] {
         // The seat hangs 4.5 below an arm at height 3, so it sits at -1.5, still in view. The
         // seat is returned because the collider is on it, not on the arm.
         GameObject* arm = GameObject::Create("SwingArm");
         arm->GetTransform()->SetPosition({0.0f, 3.0f, 0.0f});
         GameObject* seat = Piece("Seat", {2.5f, 3.0f, 6.0f});
         seat->GetTransform()->SetParent(arm->GetTransform());
         seat->GetTransform()->SetLocalPosition({0.0f, -4.5f, 0.0f});
         seat->AddComponent<Swing>();
         return seat;
       }},
      {"zipline", PieceKind::Zipline,
       [] {
         GameObject* p = Piece("Zipline", {1.0f, 2.0f, 6.0f});
         p->AddComponent<Zipline>();
         return p;
       }},
      {"rope", PieceKind::RopeSegment,
       [] {
         GameObject* p = Piece("Segment", {0.4f, 2.0f, 0.4f});
         // No race component is added here: the name, the collider and this body are all that
         // marks a rope segment. Being kinematic, it does not fall out of the picture.
         p->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
         return p;
       }},
      {"trampoline", PieceKind::Trampoline,
       [pad] {
         GameObject* p = Piece("Trampoline", pad);
         p->AddComponent<Trampoline>();
         return p;
       }},
      {"air boots", PieceKind::AirBoots,
       [] {
         GameObject* p = Piece("AirBoots", {1.0f, 1.0f, 6.0f});
         p->AddComponent<AirBootsPlatform>();
         return p;
       }},
      {"moving platform", PieceKind::MovingPlatform,
       [pad] {
         GameObject* p = Piece("MovingPlatform", pad, false);
         // Kinematic, so gravity cannot pull the platform away before it is drawn.
         p->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
         p->AddComponent<MovingPlatform>();
         return p;
       }},
      {"flip platform", PieceKind::FlipPlatform,
       [pad] {
         GameObject* p = Piece("FlipPlatform", pad, false);
         p->AddComponent<FlipPlatform>();
         return p;
       }},
      {"ramp", PieceKind::Ramp,
       [] {
         GameObject* p = Piece("Ramp", {6.0f, 0.6f, 6.0f}, false);
         p->AddComponent<Ramp>();
         return p;
       }},
      {"slide", PieceKind::Slide,
       [] {
         GameObject* p = Piece("Slide", {6.0f, 0.6f, 6.0f}, false);
         p->AddComponent<SlidePlatform>();
         return p;
       }},
      {"speed area", PieceKind::SpeedArea,
       [volume] {
         GameObject* p = Piece("SpeedArea", volume);
         p->AddComponent<SpeedArea>();
         return p;
       }},
      {"force area", PieceKind::ForceArea,
       [volume] {
         GameObject* p = Piece("ForceArea", volume);
         p->AddComponent<ForceArea>();
         return p;
       }},
      {"push area", PieceKind::PushArea,
       [volume] {
         GameObject* p = Piece("PushArea", volume);
         // The kind is called PushArea, but the component behind it is BreakForce.
         p->AddComponent<BreakForce>();
         return p;
       }},
      {"teleport", PieceKind::Teleport,
       [] {
         GameObject* p = Piece("Teleport", {1.0f, 3.0f, 6.0f});
         p->AddComponent<Teleport>();
         return p;
       }},
      {"coin", PieceKind::Coin,
       [] {
         // Built without the helper, since a coin has a sphere collider in place of a box, and a
         // child object.
         GameObject* p = GameObject::Create("Coin");
         GameObject::Create("Gold", p->GetTransform());
         p->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
         p->AddComponent<Coin>();
         return p;
       }},
  };
  std::vector<engine::Color> colours;
  // Filled in the order of `cases`, so one index serves both lists.
  for (const KindCase& c : cases) colours.push_back(PieceModels::KindColor(c.kind));
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    GameObject* piece = cases[i].build();
    // Checked before drawing, so that a wrongly classified piece is not mistaken for a wrong
    // colour.
    ASSERT_EQ(leaprun_app::PieceKindOf(*piece->GetComponent<engine::Collider>()), cases[i].kind);
    const std::shared_ptr<engine::Texture2D> frame = DrawFrame();
    ASSERT_TRUE(frame);
    // Frames are saved as pictures only when this variable is set; the checks do not depend on it.
    if (const char* dir = std::getenv("LEAPRUN_TEST_OUTPUT_DIR")) {
      engine::Screenshot::WritePng(*frame,
                                   std::filesystem::path(dir) / (std::string("piece-") + cases[i].name + ".png"));
    }
    EXPECT_GT(Count(*frame, colours[i]), 150) << "its own colour is drawn";
    // No other kind's colour shows: each kind reads as itself.
    for (size_t other = 0; other < cases.size(); ++other) {
      // Kinds may share a colour, and such a pair cannot be told apart by counting, so it is
      // passed over.
      if (other != i && colours[other] != colours[i]) {
        // A tighter tolerance than for the piece's own colour keeps similar shades apart, and the
        // limit of 20 leaves room for a few stray pixels.
        EXPECT_LT(Count(*frame, colours[other], 2), 20) << "the colour of " << cases[other].name;
      }
    }
    // For the swing this is the arm; destroying the seat alone would leave the arm behind. One
    // level up is enough, as no case nests deeper.
    GameObject* root = piece->GetTransform()->Parent() ? piece->GetTransform()->Parent()->GetGameObject() : piece;
    engine::Object::Destroy(root);
    // Runs a frame after the destruction, so the piece is gone before the next one is built in the
    // same place.
    Step();
  }
}

// Puts two trigger boxes in full view, one with a TriggerInfo and one with no further component,
// so an empty picture means they were left out and not merely out of sight.
TEST_F(PieceModelsDrawnTest, HintsAndOtherTriggerVolumesAreNeverDrawn) {
  Piece("Hint", {4.0f, 4.0f, 6.0f})->AddComponent<TriggerInfo>();
  Piece("Guard", {1.0f, 3.0f, 6.0f});
  const std::shared_ptr<engine::Texture2D> frame = DrawFrame();
  ASSERT_TRUE(frame);
  // With a tolerance of 0 and the whole frame counted, a single pixel that differs from the sky
  // fails the test.
  EXPECT_EQ(Count(*frame, sky, 0), frame->Width() * frame->Height());
}

}  // namespace
