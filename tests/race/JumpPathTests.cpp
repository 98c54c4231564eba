/*
 * Exercises the jump-path simulator and the command that writes its paths into a level file. The
 * fixture supplies a test racer bound to a `PhysicsSimulation` and, where a landing is wanted, a
 * flat ground; a simulation then steps the physics by hand and collects one position per step.
 * Expected values come from ballistics with gravity 40, run speed 8 and a step of 0.02 s. The
 * command tests work on copies of the shipped level under the platform's data folder, so the
 * shipped assets stay as they are. Later tests cover push volumes, travel time between markers and
 * slides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "RaceFixture.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/FakePlatform.h"
#include "race/pieces/BreakForce.h"
#include "race/pieces/Trampoline.h"
#include "race/racer/Controller.h"
#include "race/tools/CollisionCheck.h"
#include "race/tools/JumpPathsCommand.h"
#include "race/tools/PhysicsSimulation.h"

namespace race_tests {
namespace {

namespace fs = std::filesystem;
using engine::Json;
using engine::Vector3;

// Kept without an extension, as the command takes it; the tests append ".json" when they touch the
// file itself.
constexpr const char* levelPath = "Levels/Test/JumpPathLevel";

Json ReadJson(const fs::path& file) {
  std::ifstream stream(file);
  return Json::parse(stream);
}

class JumpPathTest : public RaceFixture {
 protected:
  /// A simulator with the test racer, at `position`.
  PhysicsSimulation* Simulator(const Vector3& position = {0, 1, 0}) {
    engine::GameObject* racer = Spawn("Racers/TestRacer");
    racer->GetTransform()->SetPosition(position);
    auto* simulator = engine::GameObject::Create("Simulator")->AddComponent<PhysicsSimulation>();
    simulator->testPlayer = racer->GetComponent<CollisionCheck>();
    // The racer was moved through its transform, so the physics world has to be brought up to date
    // before a simulation queries it.
    engine::Physics::SyncTransforms();
    return simulator;
  }
  // The box is 1 m high and centred at -0.5, which puts its top at y = 0. A racer with a half
  // height of 1 therefore stands at y = 1, the height the tests below start from.
  engine::GameObject* Ground(float width = 200.0f) {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(9);
    ground->GetTransform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({width, 1, 6});
    return ground;
  }
};

// The tool on a copy of the test level: the launch pad's path is the arc of its impulse under the racer's gravity.
TEST_F(JumpPathTest, ToolWritesTrampolinePathsThatFollowTheAnalyticArc) {
  // The command resolves level and racer below the resource root, so both files are copied before
  // the root is switched to the temporary folder.
  const fs::path root = fs::path(Platform().PersistentDataPath()) / "assets";
  fs::create_directories(root / "Levels/Test");
  fs::create_directories(root / "Racers");
  const fs::path source = fs::path(LEAPRUN_SOURCE_DIR) / "assets";
  fs::copy_file(source / (std::string(levelPath) + ".json"), root / (std::string(levelPath) + ".json"));
  fs::copy_file(source / "Racers/TestRacer.json", root / "Racers/TestRacer.json");
  engine::Resources::SetRoot(root);

  std::ostringstream out;
  ASSERT_EQ(RunJumpPathsCommand(levelPath, out), 0) << out.str();
  EXPECT_NE(out.str().find("Trampoline Pads/LaunchPad paths"), std::string::npos) << out.str();

  Json written = ReadJson(root / (std::string(levelPath) + ".json"));
  // A reference into `written`, not a copy: erasing the paths through it at the end changes the
  // document that is compared with the original.
  Json& pads = written["children"][2]["children"];
  const Json& launch = pads[0]["components"][1]["fields"]["paths"];
  ASSERT_EQ(launch.size(), 3u) << "centre, right edge, left edge";

  // Impulse (0.4, 1) × 20 on a 1 kg racer with the run drive suspended; gravity 40 N.
  const float vx = 8.0f, vy = 20.0f, g = 40.0f, dt = 0.02f;
  const Vector3 start{10.0f, 1.5f, 0.0f};  // top of the pad plus half the racer's height
  const Json& centre = launch[0];
  ASSERT_GT(centre.size(), 10u);
  float highest = 0.0f;
  // Point i is the racer after i steps, so it is compared at t = i * 0.02. Halfway through the
  // flight, at t = 0.5, the height may differ by 0.5 * 40 * 0.02 * 0.5 = 0.2 m plus 2 mm.
  for (size_t i = 0; i < centre.size(); ++i) {
    const float t = static_cast<float>(i) * dt;
    const float x = centre[i]["x"].get<float>(), y = centre[i]["y"].get<float>();
    highest = std::max(highest, y);
    EXPECT_NEAR(x, start.x + vx * t, 2e-3f) << "point " << i;
    // The fixed-step integration lags the continuous arc by at most g·dt·t/2.
    EXPECT_NEAR(y, start.y + vy * t - 0.5f * g * t * t, 0.5f * g * dt * t + 2e-3f) << "point " << i;
    EXPECT_EQ(centre[i]["z"].get<float>(), 0.0f);
  }
  // The continuous arc peaks at 1.5 + 400 / 80 = 6.5 m after 0.5 s. The tolerance of 0.25 leaves
  // room for the 0.2 m the stepped flight may lag by then.
  EXPECT_NEAR(highest, start.y + vy * vy / (2.0f * g), 0.25f) << "apex";
  // 2 * 20 / 40 gives 1 s in the air, or about 50 points, and the path may be three points longer
  // or shorter.
  const float flight = 2.0f * vy / g;
  EXPECT_NEAR(static_cast<float>(centre.size()) * dt, flight, 3 * dt) << "ends on landing";
  EXPECT_LT(centre.back()["y"].get<float>(), 2.0f);
  // The centre path starts at x = 10 and the edge paths 1 m to either side of it.
  EXPECT_NEAR(launch[1][0]["x"].get<float>(), 11.0f, 1e-3f);
  EXPECT_NEAR(launch[2][0]["x"].get<float>(), 9.0f, 1e-3f);

  // The pad without a suspended drive runs at the racer's speed and lands after its shorter flight.
  const Json& run = pads[1]["components"][1]["fields"]["paths"][0];
  // A launch speed of 12 gives 24 / 40 = 0.6 s, about 30 points. Ten steps at run speed 8 cover
  // 1.6 m.
  EXPECT_NEAR(static_cast<float>(run.size()) * dt, 2.0f * 12.0f / g, 3 * dt);
  EXPECT_NEAR(run[10]["x"].get<float>() - run[0]["x"].get<float>(), 8.0f * 10 * dt, 0.01f);

  // The pole's jump starts halfway up from its world position with its exit impulse (6, 8) and lands.
  Json& poleFields = written["children"][3]["components"][1]["fields"];
  if (poleFields.contains("jumpPath")) {
    const Json& pole = poleFields["jumpPath"];
    ASSERT_GT(pole.size(), 2u);
    EXPECT_NEAR(pole[0]["x"].get<float>(), 70.0f, 1e-3f);
    EXPECT_NEAR(pole[0]["y"].get<float>(), 4.0f, 1e-3f);
    // Gravity already counts in the first step: (8 - 0.8) * 0.02 = 0.144 m instead of 0.16 m.
    EXPECT_NEAR(pole[1]["y"].get<float>() - pole[0]["y"].get<float>(), (8.0f - g * dt) * dt, 1e-3f);
    EXPECT_LT(pole.back()["y"].get<float>(), 2.0f);
    poleFields.erase("jumpPath");
  }

  // Nothing else in the file changed.
  Json original = ReadJson(source / (std::string(levelPath) + ".json"));
  // With the added paths taken out again, the two documents must be equal. They are compared as
  // parsed values, so a different layout of the text would not matter here.
  for (Json& pad : pads) pad["components"][1]["fields"].erase("paths");
  EXPECT_EQ(written, original);
}

// Where and how the tool writes: through a symbolic link into the file it names, keeping the file's mode, and never
// into a file that is read-only.
TEST_F(JumpPathTest, ToolWritesThroughALinkKeepsTheModeAndRefusesAReadOnlyFile) {
  struct Case {
    const char* name;
    bool throughLink;
    fs::perms mode;
    int exitCode;
    const char* reported;
  };
  using P = fs::perms;
  const Case cases[] = {
      {"a link to the level", true, P::owner_read | P::owner_write | P::group_read, 0, "paths written to"},
      {"a plain file of its own mode", false, P::owner_read | P::owner_write, 0, "paths written to"},
      {"a read-only file", false, P::owner_read | P::group_read | P::others_read, 1, "is read-only; no paths written"},
      {"a link to a read-only file", true, P::owner_read, 1, "is read-only; no paths written"},
  };
  const fs::path source = fs::path(LEAPRUN_SOURCE_DIR) / "assets";
  // Read as raw bytes, because a refused write must leave the file identical to the last
  // character, which comparing parsed JSON would not show.
  const std::string original = [&] {
    std::ifstream stream(source / (std::string(levelPath) + ".json"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
  }();
  int index = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Each case gets a folder of its own (assets0, assets1 and so on), so a link or read-only file
    // left by one case cannot get in the way of the next.
    const fs::path root = fs::path(Platform().PersistentDataPath()) / ("assets" + std::to_string(index++));
    fs::create_directories(root / "Levels/Test");
    fs::create_directories(root / "Racers");
    fs::create_directories(root / "Shared");
    fs::copy_file(source / "Racers/TestRacer.json", root / "Racers/TestRacer.json");
    // `named` is the path the command is given and `real` the file that holds the text; they
    // differ only in the link cases. Mode and content are checked on `real`.
    const fs::path named = root / (std::string(levelPath) + ".json");
    const fs::path real = test.throughLink ? root / "Shared/JumpPathLevel.json" : named;
    fs::copy_file(source / (std::string(levelPath) + ".json"), real);
    // A relative link target is resolved from the folder holding the link, so two steps up from
    // Levels/Test lead back to `root`.
    if (test.throughLink) fs::create_symlink("../../Shared/JumpPathLevel.json", named);
    fs::permissions(real, test.mode);
    engine::Resources::SetRoot(root);

    std::ostringstream out;
    EXPECT_EQ(RunJumpPathsCommand(levelPath, out), test.exitCode) << out.str();
    EXPECT_NE(out.str().find(test.reported), std::string::npos) << out.str();
    EXPECT_EQ(fs::is_symlink(named), test.throughLink) << "the link stays a link";
    EXPECT_EQ(fs::status(real).permissions(), test.mode);
    // The key must appear exactly when the command reports success, which relies on the shipped
    // level having no paths of its own.
    EXPECT_EQ(ReadJson(real).dump().find("\"paths\"") != std::string::npos, test.exitCode == 0);
    if (test.exitCode != 0) {
      std::ifstream stream(real, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), original) << "the file is untouched";
    }
    // Holds for success and refusal alike: no temporary file may stay beside the level.
    EXPECT_FALSE(fs::exists(real.string() + ".tmp"));
  }
}

TEST_F(JumpPathTest, RunsStepByHandWithoutMovingTheClockAndStopAfter1200Steps) {
  PhysicsSimulation* simulator = Simulator({0, 5, 0});
  auto* pad = engine::GameObject::Create("Pad")->AddComponent<Trampoline>();
  pad->jumpPower = 10;
  // Taken before the run, since 1200 manual steps must leave both the game clock and the frame
  // count where they were.
  const float clock = engine::Time::CurrentTime();
  const std::int64_t frames = engine::Time::FrameCount();
  // No ground anywhere: the racer never lands.
  const auto path = simulator->TrampolineSimulation({0, 0, 0}, *pad);
  // The step limit is what ends this run: 1200 steps of 0.02 s make the 24 s expected below.
  EXPECT_EQ(path.size(), static_cast<size_t>(PhysicsSimulation::maxSteps));
  EXPECT_NEAR(simulator->LastRunTime(), 24.0f, 1e-3f);
  EXPECT_EQ(engine::Time::CurrentTime(), clock);
  EXPECT_EQ(engine::Time::FrameCount(), frames);
  EXPECT_TRUE(engine::Physics::AutoSimulation()) << "automatic physics back on";
  EXPECT_EQ(path.front(), Vector3(0, 1, 0)) << "recorded before the first step";

  // The run started on the pad at y = 1, but the reset returns the racer to y = 5, where it stood
  // before the simulation, and empties the path.
  simulator->ResetPlayer();
  EXPECT_TRUE(simulator->movePoints.empty());
  EXPECT_EQ(simulator->testPlayer->GetTransform()->Position(), Vector3(0, 5, 0));
}

TEST_F(JumpPathTest, JumpThenDoubleJumpFromThePointAlongThePath) {
  Ground();
  PhysicsSimulation* simulator = Simulator({0, 1, 0});
  // Has to run first: it records the path on which the air-jump point is chosen and sets
  // `doubleJumpEnable`, which `DoubleJump` clears again.
  simulator->JumpSimulation();
  ASSERT_TRUE(simulator->doubleJumpEnable);
  // A copy, because `DoubleJump` rewrites `movePoints` and the single jump is still needed for
  // comparison.
  const std::vector<Vector3> jump = simulator->movePoints;
  ASSERT_GT(jump.size(), 10u);
  EXPECT_EQ(simulator->testPlayer->GetTransform()->Position(), Vector3(0, 1, 0)) << "put back";

  // The range is a fraction of the recorded path: 0 picks its first point, 0.5 a point near the
  // middle, well above the standing height of 1.
  simulator->doubleJumpRange = 0.0f;
  EXPECT_EQ(simulator->GetDoubleJumpPosition(), jump.front());
  simulator->doubleJumpRange = 0.5f;
  const Vector3 middle = simulator->GetDoubleJumpPosition();
  EXPECT_GT(middle.y, 2.0f);
  simulator->DoubleJump();
  EXPECT_FALSE(simulator->doubleJumpEnable);
  const auto& both = simulator->movePoints;
  EXPECT_GT(both.size(), jump.size() / 2);
  float highest = 0.0f;
  for (const Vector3& p : both) highest = std::max(highest, p.y);
  float single = 0.0f;
  for (const Vector3& p : jump) single = std::max(single, p.y);
  EXPECT_GT(highest, single) << "the air jump carries higher";

  // A path of one point is as unusable as an empty one: both give the zero vector rather than an
  // index outside the path.
  simulator->movePoints = {Vector3(1, 2, 3)};
  EXPECT_EQ(simulator->GetDoubleJumpPosition(), Vector3::zero);
  simulator->movePoints.clear();
  EXPECT_EQ(simulator->GetDoubleJumpPosition(), Vector3::zero);
  simulator->UpdateMovePoints(Vector3::zero);
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Warning, "Double Jump Failed"));
}

TEST_F(JumpPathTest, PushVolumesActOncePerRun) {
  Ground();
  PhysicsSimulation* simulator = Simulator({0, 1, 0});
  // The 4 m cube is centred on the racer, so the racer is inside from the start and every check
  // below finds the same overlap.
  engine::GameObject* volume = engine::GameObject::Create("Push");
  volume->GetTransform()->SetPosition({0, 1, 0});
  auto* box = volume->AddComponent<engine::BoxCollider>();
  box->SetSize({4, 4, 4});
  box->SetIsTrigger(true);
  auto* push = volume->AddComponent<BreakForce>();
  push->breakDirection = Vector3::up;
  push->breakPower = 5.0f;
  engine::Physics::SyncTransforms();

  CollisionCheck* racer = simulator->testPlayer.Get();
  racer->ResetRigid();
  racer->CheckCollisions();
  // A repeated check in the same run must add nothing. With a 1 kg racer one push of 5 gives 5
  // m/s, two would give 10.
  racer->CheckCollisions();
  engine::Physics::Simulate(0.02f);
  EXPECT_NEAR(racer->GetRigid()->Velocity().y, 5.0f, 1e-3f) << "one push, not two";
  // Both resets are needed: one lets the volume act again, the other removes the speed of the
  // first push, which would otherwise add up to 10.
  racer->ResetColliders();
  racer->ResetRigid();
  racer->CheckCollisions();
  engine::Physics::Simulate(0.02f);
  EXPECT_NEAR(racer->GetRigid()->Velocity().y, 5.0f, 1e-3f) << "a new run pushes again";
}

}  // namespace
}  // namespace race_tests

#include "race/tools/DistanceHelper.h"

namespace race_tests {
namespace {

TEST_F(JumpPathTest, TravelTimeBetweenMarkersIgnoresHeight) {
  auto* helper = engine::GameObject::Create("Helper")->AddComponent<DistanceHelper>();
  EXPECT_EQ(helper->CalculateMoveTime(), 0.0f) << "no markers";
  helper->startPosition = engine::GameObject::Create("From");
  helper->finishPosition = engine::GameObject::Create("To");
  helper->finishPosition->GetTransform()->SetPosition({15.2f, 40.0f, 11.4f});  // 19 m away horizontally
  // 19 m in 2 s means 9.5 m/s at multiplier 1. Had the 40 m of height counted, the distance would
  // be about 44 m and the time over 4.6 s. Doubling the multiplier halves the time.
  EXPECT_NEAR(helper->CalculateMoveTime(), 2.0f, 1e-5f);
  helper->speedMultiplier = 2.0f;
  EXPECT_NEAR(helper->CalculateMoveTime(), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace race_tests

#include "race/pieces/SlidePlatform.h"

namespace race_tests {
namespace {

TEST_F(JumpPathTest, SlidePathRunsUntilTheRacerIsBackToItsRunSpeedOffTheSlide) {
  Ground();
  engine::GameObject* slideObject = engine::GameObject::Create("Slide");
  slideObject->SetLayer(9);
  // The slide covers x = 0 to 10 and its top lies at y = 0.1, 10 cm above the ground. The two
  // markers sit at the ends of that surface.
  slideObject->GetTransform()->SetPosition({5, 0.05f, 0});
  slideObject->AddComponent<engine::BoxCollider>()->SetSize({10, 0.1f, 6});
  auto* slide = slideObject->AddComponent<SlidePlatform>();
  slide->slideSpeedPower = 2.0f;
  engine::GameObject* from = engine::GameObject::Create("From");
  engine::GameObject* to = engine::GameObject::Create("To");
  from->GetTransform()->SetPosition({0, 0.1f, 0});
  to->GetTransform()->SetPosition({10, 0.1f, 0});
  slide->SetDistanceMarkers(from->GetTransform(), to->GetTransform());
  // Starts at x = -5, outside the slide, so the final ground snap meets the plain ground and not
  // the slide.
  PhysicsSimulation* simulator = Simulator({-5, 1.1f, 0});
  engine::Physics::SyncTransforms();

  const Vector3 enter = slide->GetEnterPosition();
  ASSERT_TRUE(slide->simulationEnabled);
  const auto path = simulator->SliderSimulation(enter, *slide);
  ASSERT_GT(path.size(), 10u);
  // The path begins midway between the markers at 0 and 10.
  EXPECT_NEAR(path.front().x, 5.0f, 1e-3f);
  // Measured early in the run, while the racer is still on the slide. A step at run speed is 0.16
  // m, so this one must exceed 0.192 m.
  const float slideStep = path[8].x - path[7].x;
  EXPECT_GT(slideStep, 8.0f * 0.02f * 1.2f) << "faster than the run speed while sliding";
  EXPECT_GT(path.back().x, 10.0f) << "ends off the slide";
  // Fewer points than the step limit show that the run ended through its own end condition.
  EXPECT_LT(path.size(), static_cast<size_t>(PhysicsSimulation::maxSteps));
  // The run may stop once the speed is within 5 %, so the check allows 6 % of 0.16 m, just under 1
  // cm, to absorb rounding.
  const float lastStep = path.back().x - path[path.size() - 2].x;
  EXPECT_NEAR(lastStep, 8.0f * 0.02f, 8.0f * 0.02f * 0.06f) << "back within 5 % of the run speed";

  // The reset puts the racer back at y = 1.1, and the snap lowers it by 0.1 to rest on the ground
  // at y = 0.
  simulator->ResetPlayer();
  simulator->SnapGround();
  EXPECT_NEAR(simulator->testPlayer->GetTransform()->Position().y, 1.0f, 1e-3f) << "snapped onto the ground";
}

}  // namespace
}  // namespace race_tests
