#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneManager.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::ObjectRef;
using engine::SceneManager;

namespace {

class SceneTest : public testing_support::EngineFixture {};

TEST_F(SceneTest, LoadingASceneAtTheEndOfTheFrameKeepsOnlyPersistentObjects) {
  int builds = 0;
  SceneManager::Register(0, "Menu", [&] {
    GameObject::Create("menu object");
    ++builds;
  });
  SceneManager::Register(1, "Race", [&] {
    GameObject::Create("race object");
    ++builds;
  });
  SceneManager::LoadScene(0);
  Step();
  ObjectRef<GameObject> menuObject(GameObject::Find("menu object"));
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* keeperChild = GameObject::Create("keeper child", keeper->GetTransform());
  engine::Object::DontDestroyOnLoad(keeperChild);  // marks its root

  SceneManager::LoadScene(1);
  EXPECT_TRUE(menuObject);
  Step();
  EXPECT_FALSE(menuObject);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_NE(GameObject::Find("race object"), nullptr);
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Race");
  EXPECT_EQ(builds, 2);
}

TEST_F(SceneTest, AnUnknownSceneIsAnErrorAndChangesNothing) {
  SceneManager::LoadScene(7);
  Step();
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), -1);
  EXPECT_TRUE(Logs().Contains("build index 7"));
}

}  // namespace
