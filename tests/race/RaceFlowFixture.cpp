/*
 * Spawns the race scene for the race flow tests, keeps a pointer to its manager and fills that
 * manager with small levels built in code. UseLevels only swaps the level list; tests call
 * LoadingFinished or InitGame afterwards, so that the map order is rebuilt to match.
 */
#include "RaceFlowFixture.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "race/level/Level.h"
#include "race/pieces/LevelFinish.h"
#include "race/racer/RaceLayers.h"

namespace race_tests {

RaceFlowFixture::RaceFlowFixture() {
  scene = Spawn("Scenes/Race");
  manager = GameManager::Instance();
  EXPECT_NE(manager, nullptr);
  Step();
}

void RaceFlowFixture::UseLevels(int count) {
  templates.clear();
  for (int i = 0; i < count; ++i) {
    // The least a level the race accepts has: start and finish markers on a floor, and a finish line.
    const float x = 100.0f * static_cast<float>(i);
    // The index in the name shows which template a race was built from: template 6 appears as
    // "Level6(Clone)".
    engine::GameObject* root =
        engine::GameObject::Create("Level" + std::to_string(i), engine::Template::PrototypeParent());
    auto place = [&](const char* name, engine::Vector3 at) {
      engine::GameObject* object = engine::GameObject::Create(name, root->GetTransform());
      object->GetTransform()->SetLocalPosition(at);
      return object;
    };
    engine::GameObject* start = place("Start", engine::Vector3(x, 1, 0));
    engine::GameObject* finish = place("FinishPoint", engine::Vector3(x + 40.0f, 1, 0));
    // A floor 48 long centred at x + 20 reaches from x − 4 to x + 44, so both markers, at x and x
    // + 40, have ground below them; its top lies at y = 0.
    engine::GameObject* floor = place("Floor", engine::Vector3(x + 20.0f, -0.5f, 0));
    floor->SetLayer(RaceLayers::ground);
    floor->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(48, 1, 6));
    engine::GameObject* line = place("Finish", engine::Vector3(x + 40.0f, 3, 0));
    auto* trigger = line->AddComponent<engine::BoxCollider>();
    // Centred at y = 3 and 6 high, the trigger reaches from the floor to y = 6, so a racer in
    // mid-jump crosses it too.
    trigger->SetSize(engine::Vector3(1, 6, 6));
    trigger->SetIsTrigger(true);
    line->AddComponent<LevelFinish>();
    auto* level = root->AddComponent<Level>();
    level->startPosition = start;
    level->finishPosition = finish->GetTransform();
    templates.push_back(std::make_shared<engine::Template>(root));
  }
  // The manager shares ownership of the templates, so a test can still use them after the
  // manager's list changes.
  manager->levels.assign(templates.begin(), templates.end());
}

std::string RaceFlowFixture::CurrentLevelName() const {
  Level* level = manager->currentLevel.Get();
  return level ? level->GetGameObject()->Name() : "";
}

std::vector<std::string> RaceFlowFixture::Messages() {
  std::vector<std::string> messages;
  for (const auto& entry : Logs().Entries()) messages.push_back(entry.message);
  return messages;
}

}  // namespace race_tests
