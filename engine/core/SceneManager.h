#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"

namespace engine {

/// How a scene load treats the scenes already loaded.
enum class LoadSceneMode {
  /// Every object not marked persistent goes first, additive scenes included.
  Single = 0,
  /// The scene is built beside the loaded ones.
  Additive = 1,
};

/// Scenes by build index, also found by their name. A scene is a builder that creates its objects (from code or from
/// a template). Loading one takes effect at the end of the current frame: in a single load every object not marked
/// persistent is destroyed, then the builder runs; an additive load only runs the builder, and the root objects it
/// creates belong to that scene until it is unloaded.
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

  /// Loads the scene registered under `name` at the end of the frame, as `mode` says. Null, with an error logged,
  /// when no scene has that name; the operation is done once the scene is built.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  /// Destroys, at the end of the frame, the root objects the additive scene `name` created (those still there and
  /// not made persistent meanwhile). Null when no scene of that name is loaded or being loaded additively.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  /// True while the scene is the active one or loaded additively.
  static bool IsSceneLoaded(std::string_view name);
};

}  // namespace engine
