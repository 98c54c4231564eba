/*
 * Checks how scenes are loaded, added and unloaded, and which objects survive each of these. A
 * scene is registered as an index, a name and a builder function, and its objects are whatever the
 * builder creates when the scene is loaded. Requests are only carried out during the next Step, so
 * the tests look at the state before and after it. Objects expected to vanish are watched through
 * ObjectRef or looked up again by name, since a raw pointer can't tell that its object is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // Counts builder runs; registering a scene must not build it, so two loads give exactly 2.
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
  // The request alone destroys nothing; the old scene lives until the frame ends.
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
  // The index is -1 as long as no scene has been loaded, so the failed request left it as it was.
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), -1);
  EXPECT_TRUE(Logs().Contains("build index 7"));
}

TEST_F(SceneTest, AnAdditiveSceneIsBuiltBesideTheOthersAndUnloadsItsOwnObjects) {
  SceneManager::Register(0, "Menu", [] { GameObject::Create("menu object"); });
  SceneManager::Register(1, "Shop", [] {
    GameObject* shop = GameObject::Create("shop");
    GameObject::Create("shelf", shop->GetTransform());
    GameObject::Create("kept by the shop");
  });
  SceneManager::LoadScene(0);
  Step();

  std::vector<std::string> completions;
  const auto load = SceneManager::LoadSceneAsync("Shop", engine::LoadSceneMode::Additive);
  ASSERT_NE(load, nullptr);
  // Called once the operation is done: IsDone() is already true inside the callback, hence "load
  // done".
  load->OnCompleted([&](const engine::AsyncOperation& operation) {
    completions.push_back(std::string("load ") + (operation.IsDone() ? "done" : "pending"));
  });
  EXPECT_FALSE(load->IsDone()) << "carried out at the end of the frame";
  EXPECT_FALSE(SceneManager::IsSceneLoaded("Shop"));
  Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(completions, std::vector<std::string>{"load done"});
  ObjectRef<GameObject> shelf(GameObject::Find("shelf"));
  EXPECT_TRUE(shelf);
  EXPECT_NE(GameObject::Find("menu object"), nullptr) << "the active scene stays";
  EXPECT_TRUE(SceneManager::IsSceneLoaded("Shop"));
  EXPECT_TRUE(SceneManager::IsSceneLoaded("Menu"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  // Built by the shop but made persistent before the unload, which takes it out of what the unload
  // destroys.
  engine::Object::DontDestroyOnLoad(GameObject::Find("kept by the shop"));
  // Created while the shop is loaded but outside its builder, so it doesn't belong to that scene.
  GameObject::Create("made later");

  const auto unload = SceneManager::UnloadSceneAsync("Shop");
  ASSERT_NE(unload, nullptr);
  Step();
  EXPECT_TRUE(unload->IsDone());
  EXPECT_FALSE(shelf) << "its objects go with it";
  EXPECT_EQ(GameObject::Find("shop"), nullptr);
  EXPECT_NE(GameObject::Find("kept by the shop"), nullptr) << "made persistent meanwhile";
  EXPECT_NE(GameObject::Find("made later"), nullptr) << "not made by its builder";
  EXPECT_NE(GameObject::Find("menu object"), nullptr);
  EXPECT_FALSE(SceneManager::IsSceneLoaded("Shop"));
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Shop"), nullptr) << "nothing left to unload";

  // An unknown name is refused at the call with a null operation, so callers must check the result
  // before using it.
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere", engine::LoadSceneMode::Additive), nullptr);
  EXPECT_TRUE(Logs().Contains("Scene 'Nowhere' couldn't be loaded"));
}

TEST_F(SceneTest, ASingleLoadByNameReplacesEverySceneAdditiveOnesIncluded) {
  SceneManager::Register(0, "Menu", [] { GameObject::Create("menu object"); });
  SceneManager::Register(1, "Shop", [] { GameObject::Create("shop"); });
  SceneManager::LoadSceneAsync("Shop", engine::LoadSceneMode::Additive);
  // Completes the additive load first, so that the single load has a finished scene to replace.
  Step();
  // Without a mode argument the load is a single one.
  const auto load = SceneManager::LoadSceneAsync("Menu");
  Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(GameObject::Find("shop"), nullptr);
  EXPECT_FALSE(SceneManager::IsSceneLoaded("Shop"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
}

}  // namespace
