#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/TypeRegistry.h"

class Controller;

namespace engine {
class Engine;
class KeyValueStore;
}  // namespace engine

namespace leaprun_app {

/// The race scene as the game's programs build and start it. While it lives, a fresh key-value store in a temporary
/// file (so a run starts from a new installation and never touches the player's progress) and the game's full type
/// registry are the current ones; on destruction the race's process-wide state is reset and the store is removed.
/// One at a time per process: create it after the engine and destroy it before. The matchmaking screen is not part
/// of it; a `HeadlessScreens` (or the real screens) must be in place for a started race to get past matchmaking.
class RaceSession {
 public:
  RaceSession();
  ~RaceSession();
  RaceSession(const RaceSession&) = delete;
  RaceSession& operator=(const RaceSession&) = delete;

  /// Loads the race scene template at resource path `scene` and registers it as the current engine's scene 0; when
  /// `drawn`, each build also gets a camera, a sun and the collider view. False, with the reason in `error`, when the
  /// template does not load.
  bool RegisterScene(const std::string& scene, bool drawn, std::string& error);

  /// Builds scene 0 again and starts its race, in two engine steps: the racers are set up, the race camera follows
  /// the player (driven by the computer-racer brain when `autopilot`), the loading ends and the matchmaking begins.
  /// Returns the player's racer; null, with the reason in `error`, when the scene has no race flow with racers.
  Controller* StartRace(engine::Engine& engine, bool autopilot, std::string& error);

 private:
  std::filesystem::path storeFile_;
  std::unique_ptr<engine::KeyValueStore> store_;
  engine::TypeRegistry registry_;
  std::string scene_;
};

}  // namespace leaprun_app
