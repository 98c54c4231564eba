/*
 * Checks level pieces against values worked out by hand: ramp and trampoline directions, slide
 * power and entry point, moving platform timing, and the data errors a level reports. Plain
 * calculations are called directly on a new component, while checks that need colliders or the
 * fixed clock step the engine first. Timeline turns frames into samples per fixed step, so the
 * platform tests can compare exact step counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RaceFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "race/level/Level.h"
#include "race/levelcheck/LevelCheck.h"
#include "race/obstacles/LadderPlatform.h"
#include "race/obstacles/Zipline.h"
#include "race/pieces/FlipPlatform.h"
#include "race/pieces/ForceArea.h"
#include "race/pieces/MovingPlatform.h"
#include "race/pieces/Ramp.h"
#include "race/pieces/SlidePlatform.h"
#include "race/pieces/Trampoline.h"

namespace race_tests {
namespace {

using engine::GameObject;
using engine::Vector3;

class PieceTest : public RaceFixture {
 protected:
  // Hands back the transform, which is what SetDistanceMarkers takes; the parent matters when the
  // marker has to belong to a level.
  engine::Transform* Marker(const std::string& name, const Vector3& position, engine::Transform* parent = nullptr) {
    GameObject* marker = GameObject::Create(name, parent);
    marker->GetTransform()->SetPosition(position);
    return marker->GetTransform();
  }
};

struct RampCase {
  float tilt;
  Vector3 direction;
};

TEST_F(PieceTest, RampDirectionFollowsTheTiltSignAndSlope) {
  // The expected x is always 1 or -1 and y is the tangent of the slope, so the vector is not of
  // unit length: 30 degrees gives 0.57735 and 45 gives 1. A tilt of 330 is the same slope as 30
  // with x reversed, and a flat ramp counts as pointing left.
  const std::vector<RampCase> cases = {
      {30.0f, Vector3(1, 0.57735f, 0)},
      {330.0f, Vector3(-1, 0.57735f, 0)},
      {0.0f, Vector3(-1, 0, 0)},
      {45.0f, Vector3(1, 1, 0)},
  };
  for (const RampCase& c : cases) {
    GameObject* object = GameObject::Create("Ramp");
    object->GetTransform()->SetLocalEulerAngles(Vector3(0, 0, c.tilt));
    const Vector3 direction = object->AddComponent<Ramp>()->GetRampDirection();
    EXPECT_FLOAT_EQ(direction.x, c.direction.x) << "tilt " << c.tilt;
    EXPECT_NEAR(direction.y, c.direction.y, 1e-4f) << "tilt " << c.tilt;
    EXPECT_EQ(direction.z, 0.0f) << "tilt " << c.tilt;
  }
}

struct SlideCase {
  bool distanceMode;
  float playerX;
  float power;
};

// In distance mode the expected power is 4 * 0.5 times the share of the span left to the finish,
// capped at 1. At x = 7.5 the share is 2.5 / 10, giving 0.5; at x = -6 the distance of 16 exceeds
// the span, so the power stays at 2.
TEST_F(PieceTest, SlidePowerIsPlainOrFallsLinearlyToZeroAtTheFinishMarker) {
  // Markers at x = 0 and x = 10: span 10; power 4, distance factor 0.5.
  const std::vector<SlideCase> cases = {
      {false, 5.0f, 4.0f}, {false, 10.0f, 4.0f},  // plain mode ignores the racer's place
      {true, 0.0f, 2.0f},  {true, -6.0f, 2.0f},   // at the start marker's distance or farther: full power
      {true, 5.0f, 1.0f},  {true, 7.5f, 0.5f},    // nearer the finish: proportionally less
      {true, 10.0f, 0.0f},                        // at the finish marker: nothing
  };
  GameObject* object = GameObject::Create("Slide");
  auto* slide = object->AddComponent<SlidePlatform>();
  slide->slideSpeedPower = 4.0f;
  slide->distancePower = 0.5f;
  slide->SetDistanceMarkers(Marker("From", Vector3(0, 2, 0)), Marker("To", Vector3(10, 2, 0)));
  for (const SlideCase& c : cases) {
    slide->useDistancePower = c.distanceMode;
    EXPECT_NEAR(slide->GetSlidePower(Vector3(c.playerX, 2, 0)), c.power, 1e-5f)
        << (c.distanceMode ? "distance" : "plain") << " mode at x " << c.playerX;
  }
}

TEST_F(PieceTest, SlideEntryPointIsFoundOnlyOnTheSlideBelowTheMarkers) {
  GameObject* object = GameObject::Create("Slide");
  object->SetLayer(9);  // the entry ray reaches as far as the layer number
  object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 1, 4));
  auto* slide = object->AddComponent<SlidePlatform>();
  // Zero is the answer when no entry is found, but it is also a valid point, so simulationEnabled
  // is checked beside it to tell the two apart.
  EXPECT_EQ(slide->GetEnterPosition(), Vector3::zero) << "no markers";
  EXPECT_FALSE(slide->simulationEnabled);

  slide->SetDistanceMarkers(Marker("From", Vector3(-4, 2, 0)), Marker("To", Vector3(4, 2, 0)));
  slide->enterRange = 0.25f;
  Step();  // colliders enter the world
  const Vector3 entry = slide->GetEnterPosition();
  EXPECT_TRUE(slide->simulationEnabled);
  // The entry lies a quarter of the way between the markers, -4 + 0.25 * 8 = -2. The box is 1 high
  // and centred on y = 0, so the ray from y = 2 meets its top at 0.5, well within the reach of 9.
  EXPECT_NEAR(entry.x, -2.0f, 1e-4f);
  EXPECT_NEAR(entry.y, 0.5f, 1e-4f);

  // The box ends at x = 5, so both markers are now past it. The earlier hit had switched
  // simulationEnabled on, and this miss must switch it off again.
  slide->SetDistanceMarkers(Marker("From", Vector3(20, 2, 0)), Marker("To", Vector3(30, 2, 0)));
  EXPECT_EQ(slide->GetEnterPosition(), Vector3::zero) << "nothing below";
  EXPECT_FALSE(slide->simulationEnabled);
}

// The launch is the direction times the power without normalising, so (-0.5, 1) at 20 gives (-10,
// 20). The move direction keeps only the side of x, as a unit vector.
TEST_F(PieceTest, TrampolineLaunchAndMoveDirection) {
  auto* pad = GameObject::Create("Pad")->AddComponent<Trampoline>();
  pad->jumpPower = 20;
  pad->jumpDirection = Vector3(-0.5f, 1, 0);
  EXPECT_EQ(pad->GetJumpDirection(), Vector3(-10, 20, 0));
  EXPECT_EQ(pad->GetMoveDirection(), Vector3::left);
  pad->jumpDirection = Vector3(0, 1, 0);
  EXPECT_EQ(pad->GetMoveDirection(), Vector3::right) << "straight up counts as right";
}

/// The platform's local x after each of `steps` fixed steps.
std::vector<float> Timeline(MovingPlatform* platform, int steps, const std::function<void()>& step) {
  std::vector<float> xs;
  // A frame need not contain a fixed step, so the clock is turned into a step number and x is
  // sampled only when that number changes. Rounding matters because a quotient such as 2.9999
  // would otherwise be cut to 2 and the step miscounted.
  const long start = std::lround(engine::Time::FixedTime() / engine::Time::FixedDeltaTime());
  long done = start;
  while (static_cast<int>(xs.size()) < steps) {
    step();
    const long now = std::lround(engine::Time::FixedTime() / engine::Time::FixedDeltaTime());
    if (now != done) {
      done = now;
      xs.push_back(platform->GetTransform()->LocalPosition().x);
    }
  }
  return xs;
}

TEST_F(PieceTest, MovingPlatformWaitsAtEachEndOnTheFixedClock) {
  struct Case {
    bool immediately;
    /// Fixed steps spent at the start before the first move.
    int firstWait;
  };
  for (const Case c : {Case{true, 0}, Case{false, 4}}) {
    GameObject* object = GameObject::Create("Mover");
    // Starts the object off its path, so the first samples show that the platform moves itself to
    // startPosition.
    object->GetTransform()->SetLocalPosition(Vector3(7, 7, 7));
    auto* platform = object->AddComponent<MovingPlatform>();
    platform->movement.startPosition = Vector3::zero;
    platform->movement.endPosition = Vector3(1, 0, 0);
    platform->movement.movementSpeed = 5.0f;             // 0.1 per fixed step
    platform->movement.waitingTimeBeforeMoving = 0.09f;  // moves on the 5th step of a wait
    platform->movement.startMovingImmediately = c.immediately;
    platform->rotation.rotationDirection = Vector3(0, 0, 2);
    platform->rotation.onlyRotateWhenMoving = true;

    // With steps of 0.02 s, four waiting steps reach only 0.08 of the 0.09 s, and the fifth passes
    // it and already moves. Each wait therefore shows as four unchanged samples, after the one on
    // which the platform arrived.
    std::vector<float> expected(static_cast<size_t>(c.firstWait), 0.0f);
    for (int i = 1; i <= 10; ++i) expected.push_back(0.1f * static_cast<float>(i));  // out to the end
    for (int i = 0; i < 4; ++i) expected.push_back(1.0f);                            // the arrival restarts the wait
    for (int i = 9; i >= 0; --i) expected.push_back(0.1f * static_cast<float>(i));   // and back
    for (int i = 0; i < 4; ++i) expected.push_back(0.0f);
    expected.push_back(0.1f);  // and out again

    const std::vector<float> xs = Timeline(platform, static_cast<int>(expected.size()), [&] { Step(); });
    for (size_t i = 0; i < xs.size(); ++i) {
      EXPECT_NEAR(xs[i], expected[i], 1e-4f) << "step " << i + 1 << (c.immediately ? " immediately" : " waiting");
    }
    // Ten steps out, ten back and the last one out make 21 moving steps at 2 degrees each, so 42
    // in both cases.
    EXPECT_NEAR(object->GetTransform()->LocalEulerAngles().z, 21 * 2.0f, 1e-3f) << "turns on moving steps only";
    engine::Object::Destroy(object);
    Step();
  }
}

TEST_F(PieceTest, MovingPlatformTurnsEveryStepUnlessOnlyWhileMoving) {
  for (const bool onlyWhenMoving : {false, true}) {
    GameObject* object = GameObject::Create("Turner");
    auto* platform = object->AddComponent<MovingPlatform>();
    platform->movement.endPosition = Vector3::zero;  // never moves anywhere
    platform->movement.startMovingImmediately = false;
    // Ten fixed steps last 0.2 s, so the platform is still waiting when the test ends and the flag
    // alone decides whether it turns.
    platform->movement.waitingTimeBeforeMoving = 100.0f;
    platform->rotation.rotationDirection = Vector3(0, 3, 0);
    platform->rotation.onlyRotateWhenMoving = onlyWhenMoving;
    // The samples are dropped; the call serves to pass ten fixed steps, and 3 degrees on each
    // gives the 30 expected below.
    Timeline(platform, 10, [&] { Step(); });
    EXPECT_NEAR(object->GetTransform()->EulerAngles().y, onlyWhenMoving ? 0.0f : 30.0f, 1e-3f)
        << (onlyWhenMoving ? "only while moving" : "every step");
    engine::Object::Destroy(object);
    Step();
  }
}

TEST_F(PieceTest, LevelDataThatWouldDivideByZeroIsNamedPieceByPiece) {
  GameObject* root = GameObject::Create("Level");
  auto* level = root->AddComponent<Level>();
  EXPECT_TRUE(level->FindDataErrors().empty());

  GameObject* slideObject = GameObject::Create("FlatSlide", root->GetTransform());
  auto* slide = slideObject->AddComponent<SlidePlatform>();
  engine::Transform* spot = Marker("Spot", Vector3(3, 3, 0), root->GetTransform());
  // Both markers share one place, so their span is zero, which matters only once distance mode
  // divides by it.
  slide->SetDistanceMarkers(spot, Marker("SameSpot", Vector3(3, 3, 0), root->GetTransform()));
  EXPECT_TRUE(level->FindDataErrors().empty()) << "plain mode never divides";
  slide->useDistancePower = true;

  GameObject::Create("Area", root->GetTransform())->AddComponent<ForceArea>()->jumpMultiplier = 0.0f;
  GameObject::Create("Flip", root->GetTransform())->AddComponent<FlipPlatform>()->speedMultiplier = 0.0f;
  GameObject::Create("GoodFlip", root->GetTransform())->AddComponent<FlipPlatform>()->speedMultiplier = 0.5f;

  const std::vector<std::string> errors = level->FindDataErrors();
  // An assertion rather than an expectation, because the lines below index three entries. GoodFlip
  // must not add a fourth.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("SlidePlatform 'FlatSlide'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("ForceArea 'Area'"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("FlipPlatform 'Flip'"), std::string::npos) << errors[2];
}

TEST_F(PieceTest, ALadderOrZiplineSpeedFactorOfZeroRefusesTheLevelInTheLevelChecksWords) {
  GameObject* root = GameObject::Create("Level");
  auto* level = root->AddComponent<Level>();
  GameObject* pieces = GameObject::Create("Pieces", root->GetTransform());
  auto* ladder = GameObject::Create("Ladder1", pieces->GetTransform())->AddComponent<LadderPlatform>();
  auto* zipline = GameObject::Create("Zipline1", pieces->GetTransform())->AddComponent<Zipline>();
  GameObject::Create("Zipline2", pieces->GetTransform())->AddComponent<Zipline>()->speedMultiplier = 1.2f;
  EXPECT_TRUE(level->FindDataErrors().empty());

  ladder->ladderMultiplier = 0.0f;
  zipline->speedMultiplier = 0.0f;
  const std::vector<std::string> errors = level->FindDataErrors();
  EXPECT_EQ(errors, (std::vector<std::string>{"Pieces/Ladder1 LadderPlatform.ladderMultiplier: 0 must be above 0",
                                              "Pieces/Zipline1 Zipline.speedMultiplier: 0 must be above 0"}));
  // The level check says the same of them, after the level's name.
  std::vector<std::string> checked;
  for (const LevelIssue& issue : LevelCheck::Check(*root, "Levels/Broken")) {
    const std::string line = issue.ToString();
    // The check may report other issues about so bare a level, so only lines about a zero
    // multiplier are kept. The text matches both ladderMultiplier and speedMultiplier.
    if (line.find("Multiplier: 0") != std::string::npos) checked.push_back(line);
  }
  EXPECT_EQ(checked, (std::vector<std::string>{"Levels/Broken: " + errors[0], "Levels/Broken: " + errors[1]}));
}

}  // namespace
}  // namespace race_tests
