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
  engine.pendingScene_ = index;
}

int SceneManager::ActiveSceneIndex() { return Engine::Current().activeScene_; }

std::string SceneManager::ActiveSceneName() {
  Engine& engine = Engine::Current();
  auto it = engine.scenes_.find(engine.activeScene_);
  return it == engine.scenes_.end() ? std::string() : it->second.name;
}

int SceneManager::SceneCount() { return static_cast<int>(Engine::Current().scenes_.size()); }

}  // namespace engine
