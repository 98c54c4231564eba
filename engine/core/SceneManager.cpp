/*
 * Answers scene calls from the current engine's state and records what is to be loaded or
 * unloaded. A plain load leaves a single pending index, while asynchronous loads and unloads join
 * one request queue in call order. No builder runs and no object is destroyed inside these calls.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/diagnostics/Log.h"

namespace engine {

void SceneManager::Register(int index, std::string name, std::function<void()> build) {
  Engine::Current().scenes_[index] = Engine::Scene{std::move(name), std::move(build)};
}

void SceneManager::LoadScene(int index) {
  Engine& engine = Engine::Current();
  if (!engine.scenes_.contains(index)) {
    Log::Error("Scene with build index {} couldn't be loaded because it has not been added to the build settings",
               index);
    return;
  }
  // One slot, not a queue: a second call before the engine takes the index replaces the first.
  engine.pendingScene_ = index;
}

int SceneManager::ActiveSceneIndex() { return Engine::Current().activeScene_; }

std::string SceneManager::ActiveSceneName() {
  Engine& engine = Engine::Current();
  auto it = engine.scenes_.find(engine.activeScene_);
  // Empty while the active index has no registered scene, as with -1 before the first load.
  return it == engine.scenes_.end() ? std::string() : it->second.name;
}

int SceneManager::SceneCount() { return static_cast<int>(Engine::Current().scenes_.size()); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  Engine& engine = Engine::Current();
  // Names need not be unique; the first match in the container's order is loaded.
  for (const auto& [index, scene] : engine.scenes_) {
    if (scene.name != name) continue;
    auto operation = std::make_shared<AsyncOperation>();
    // The queued request and the caller share the operation, so either may let go of it first.
    engine.sceneRequests_.push_back(Engine::SceneRequest{index, std::string(name),
                                                         mode == LoadSceneMode::Additive
                                                             ? Engine::SceneRequest::Kind::LoadAdditive
                                                             : Engine::SceneRequest::Kind::LoadSingle,
                                                         operation});
    return operation;
  }
  Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build settings", name);
  return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  Engine& engine = Engine::Current();
  bool known = false;
  for (const Engine::AdditiveScene& scene : engine.additiveScenes_) known = known || scene.name == name;
  // An additive load still in the queue counts too, so a scene can be loaded and unloaded within
  // one frame; the unload is queued behind the load.
  for (const Engine::SceneRequest& request : engine.sceneRequests_)
    known = known || (request.kind == Engine::SceneRequest::Kind::LoadAdditive && request.name == name);
  if (!known) return nullptr;
  auto operation = std::make_shared<AsyncOperation>();
  engine.sceneRequests_.push_back(
      Engine::SceneRequest{-1, std::string(name), Engine::SceneRequest::Kind::Unload, operation});
  return operation;
}

bool SceneManager::IsSceneLoaded(std::string_view name) {
  Engine& engine = Engine::Current();
  for (const Engine::AdditiveScene& scene : engine.additiveScenes_) {
    if (scene.name == name) return true;
  }
  // Without the check for an empty name, asking for "" before the first load would match the empty
  // active name.
  return !name.empty() && ActiveSceneName() == name;
}

}  // namespace engine
