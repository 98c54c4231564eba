/*
 * Runs the developer scripts on a small navigation mesh and on hand-made trigger contacts. The
 * fixture builds the mesh before any agent exists and leaves two markers on opposite sides of a
 * wall, so the direct way between them is blocked. Scripts that need references are put on an
 * inactive object, given their fields and only then activated. The counter tests use no mesh: they
 * check the text of one item kind by itself, then the whole collector with its canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "race/devtools/ItemManager.h"
#include "race/devtools/test.h"
#include "race/devtools/testNavigation.h"
#include "support/EngineFixture.h"

namespace race_tests {
namespace {

using engine::GameObject;
using engine::Vector3;

// Turns corner coordinates into the centre and full size that Box takes: Wall(0, 9, 24, 11)
// becomes a box 24 by 2 around (12, 10). The minimum has to come first, or the size turns
// negative.
engine::NavMeshBuildSource Wall(float minX, float minY, float maxX, float maxY) {
  const Vector3 center((minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 0.0f);
  return engine::NavMeshBuildSource::Box(engine::Matrix4x4::Translate(center), Vector3::zero,
                                         {maxX - minX, maxY - minY, 2.0f}, engine::NavMeshArea::NotWalkable);
}

// Path corners come out of float geometry, so points are compared with a tolerance of a
// thousandth.
bool Near(const Vector3& a, const Vector3& b) { return Vector3::Approximately(a, b, 1e-3f); }

/// The developer navigation scripts on a U-shaped course: walls around 0..30 x 0..20 and one from the left edge to
/// x = 24, with the player below that wall and the finish above it.
class DeveloperScriptTest : public testing_support::EngineFixture {
 protected:
  DeveloperScriptTest() {
    auto* surface = GameObject::Create("Level")->AddComponent<engine::NavMeshSurface>();
    surface->Settings().planeMargin = 0.0f;
    // An EXPECT, because ASSERT cannot be used in a constructor. The gap between x = 24 and 30 is
    // the only way past the inner wall.
    EXPECT_TRUE(surface->BuildNavMesh(
        {Wall(-1, -1, 31, 0), Wall(-1, 20, 31, 21), Wall(-1, 0, 0, 20), Wall(30, 0, 31, 20), Wall(0, 9, 24, 11)}));
    player = GameObject::Create("Player")->GetTransform();
    player->SetPosition({2, 4, 0});
    finish = GameObject::Create("Finish")->GetTransform();
    finish->SetPosition({2, 16, 0});
  }

  engine::Transform* player = nullptr;
  engine::Transform* finish = nullptr;
};

// Every half second the probe measures again from where the player stands now.
TEST_F(DeveloperScriptTest, ThePathProbeMeasuresFromThePlayerEveryHalfSecond) {
  GameObject* object = GameObject::Create("Probe");
  object->SetActive(false);
  auto* probe = object->AddComponent<test>();
  probe->agent = object->AddComponent<engine::NavMeshAgent>();
  probe->player = player;
  probe->finishPosition = finish;
  object->SetActive(true);

  Step(3);
  // A start, an end and at least one turn between them.
  ASSERT_GE(probe->path.size(), 3u) << "around the wall's end";
  EXPECT_TRUE(Near(probe->path.front(), {2, 4, 0}));
  EXPECT_TRUE(Near(probe->path.back(), {2, 16, 0}));

  // This spot is above the wall at the finish's own height, so nothing stands between the two and
  // the new path needs only its two ends.
  player->SetPosition({28, 16, 0});
  Step(15);  // 0.3 s in: the first measurement stands
  EXPECT_TRUE(Near(probe->path.front(), {2, 4, 0}));
  // 38 frames have run by now, about 0.63 s at 60 a second: one interval has passed and the second
  // has not.
  Step(20);  // past 0.5 s
  ASSERT_EQ(probe->path.size(), 2u) << "straight across";
  EXPECT_TRUE(Near(probe->path.front(), {28, 16, 0}));
}

TEST_F(DeveloperScriptTest, TheNavigationCheckHeadsForItsTargetOnItsFirstFrame) {
  GameObject* object = GameObject::Create("Navigator");
  object->SetActive(false);
  auto* agent = object->AddComponent<engine::NavMeshAgent>();
  auto* check = object->AddComponent<testNavigation>();
  check->target = finish;
  object->SetActive(true);
  // Puts the agent on the mesh at the player's corner; it was created without a position.
  ASSERT_TRUE(agent->Warp({2, 4, 0}));

  Step(2);
  // The test never sets this field, so the script must have found the agent on its own object.
  EXPECT_EQ(check->agent.Get(), agent);
  EXPECT_TRUE(Near(agent->Destination(), {2, 16, 0}));
  EXPECT_TRUE(agent->HasPath());
}

TEST_F(DeveloperScriptTest, TheItemCounterShowsItsCountFilledToTheLimitsWidth) {
  struct Case {
    int count;
    int limit;
    bool zeros;
    const char* prefix;
    const char* suffix;
    const char* shown;
  };
  // The width is the number of digits in the limit: 99 gives two places and 1000 gives four. A
  // count that is wider, such as 123 against 99, is shown in full.
  const Case cases[] = {
      {5, 99, true, "", "", "05"},
      {5, 99, false, "", "", "5"},
      {7, 1000, true, "", "", "0007"},
      {123, 99, true, "", "", "123"},
      {5, 99, true, "x", " coins", "x05 coins"},
  };
  for (const Case& c : cases) {
    ItemList item;
    item.count = c.count;
    item.limit = c.limit;
    item.leadingZeros = c.zeros;
    item.prefix = c.prefix;
    item.suffix = c.suffix;
    EXPECT_EQ(item.CountText(), c.shown) << c.count << " of " << c.limit;
  }
}

// Tagged objects are collected once each, however many contacts report them before they go; the counts stop at their
// limits, and each shows under the scene's canvas.
TEST_F(DeveloperScriptTest, TheItemCounterCollectsTaggedObjectsUpToItsLimit) {
  GameObject* canvas = GameObject::Create<engine::RectTransform>("Canvas");
  auto* counter = GameObject::Create("Collector")->AddComponent<ItemManager>();
  // The first kind keeps its defaults, and the checks below rely on them: it collects "Coin" and
  // shows two digits.
  counter->itemList.resize(2);
  counter->itemList[1].tag = "Gem";
  counter->itemList[1].limit = 3;
  Step();
  ASSERT_EQ(canvas->GetTransform()->ChildCount(), 2) << "one holder per kind";

  auto make = [](const char* tag) {
    GameObject* object = GameObject::Create(tag);
    object->SetTag(tag);
    return object->AddComponent<engine::BoxCollider>();
  };
  engine::BoxCollider* coin = make("Coin");
  counter->OnTriggerEnter(coin);
  // The coin's destruction has only been requested, so it can still report a contact; the count
  // must stay at 1.
  counter->OnTriggerStay(coin);
  EXPECT_EQ(counter->itemList[0].count, 1);
  EXPECT_TRUE(coin->GetGameObject()->IsDestroyRequested());
  engine::BoxCollider* rock = make("Rock");
  counter->OnTriggerEnter(rock);
  EXPECT_FALSE(rock->GetGameObject()->IsDestroyRequested()) << "no kind of this tag";
  for (int i = 0; i < 5; ++i) counter->OnTriggerEnter(make("Gem"));
  Step(2);
  EXPECT_EQ(counter->itemList[1].count, 3) << "capped at the gem's limit";

  auto shown = [&](int kind) {
    // The holders are the canvas's children in the order of itemList, so a kind's index finds its
    // text.
    engine::Transform* holder = canvas->GetTransform()->GetChild(kind);
    return holder->Find("Text")->GetGameObject()->GetComponent<engine::Text>()->GetText();
  };
  EXPECT_EQ(shown(0), "01");
  EXPECT_EQ(shown(1), "3");
}

}  // namespace
}  // namespace race_tests
