#pragma once

#include <functional>
#include <string>

namespace engine {

/// Scenes by build index. A scene is a builder that creates its objects (from code or from a template). Loading one
/// takes effect at the end of the current frame: every object not marked persistent is destroyed, then the builder
/// runs.
class SceneManager {
 public:
  /// Registers (or replaces) the scene at `index`.
  static void Register(int index, std::string name, std::function<void()> build);
  /// Unknown indices are logged as errors and ignored.
  static void LoadScene(int index);
  /// The index of the loaded scene, -1 before the first load.
  static int ActiveSceneIndex();
  static std::string ActiveSceneName();
  static int SceneCount();
};

}  // namespace engine
