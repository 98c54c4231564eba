#include "RaceFlowFixture.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "race/level/Level.h"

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
    engine::GameObject* root =
        engine::GameObject::Create("Level" + std::to_string(i), engine::Template::PrototypeParent());
    engine::GameObject* start = engine::GameObject::Create("Start", root->GetTransform());
    start->GetTransform()->SetLocalPosition(engine::Vector3(100.0f * static_cast<float>(i), 1, 0));
    auto* level = root->AddComponent<Level>();
    level->startPosition = start;
    templates.push_back(std::make_shared<engine::Template>(root));
  }
  manager->levels = templates;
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
