#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/common/GameStore.h"
#include "engine/assets/TypeRegistry.h"

class Controller;
class GameManager;
class IZentavo;
class RewardsServices;

namespace engine {
class Engine;
class KeyValueStore;
}  // namespace engine

namespace leaprun_app {

/// Where a race session keeps the player's progress.
enum class RaceStore {
  /// A new store for this run only, removed at its end: a run starts from a new installation and never touches the
  /// player's progress (tests, benchmarks, repeatable runs).
  Throwaway,
  /// The player's store in the platform's persistent data path: seasons, records, gold, computer-racer level and
  /// nickname carry over from one run to the next.
  Persistent,
};

/// The race scene as the game's programs build and start it. While it lives, its key-value store and the game's full
/// type registry are the current ones; on destruction the race's process-wide state is reset and the store is closed
/// (a throwaway one removed). One at a time per process: create it after the engine and destroy it before. The scene
/// is built with the game screens over it (`gameScreens`): their matchmaking starts each race, and their manager is
/// the race's screens bridge while the scene lives.
class RaceSession {
 public:
  /// Throws `engine::StorageError` with the reason when no store can be opened (see `GameStore`).
  explicit RaceSession(RaceStore store = RaceStore::Throwaway);
  ~RaceSession();
  RaceSession(const RaceSession&) = delete;
  RaceSession& operator=(const RaceSession&) = delete;

  /// The game screens' template, built into every race scene.
  static constexpr const char* gameScreens = "Ui/GameScreens";
  /// The game's bridges to the rewards SDK and the analytics services, built into every race scene after the screens.
  static constexpr const char* gameBridges = "Ui/Bridges";

  /// Loads the race scene template at resource path `scene` and registers it, with the game screens, as the current
  /// engine's scene 0; when `drawn`, each build also gets a camera, a sun and the collider view. False, with the
  /// reason in `error`, when a template does not load.
  bool RegisterScene(const std::string& scene, bool drawn, std::string& error);

  /// The loading panel, built over the game scene after the bridges.
  static constexpr const char* loadingPanel = "Ui/LoadingPanel";

  /// Registers the game as a player starts it: the race scene as `RegisterScene` builds it with the loading panel
  /// over it, whose start boots the rewards SDK. First starts what the SDK's modules run over (`RewardsServices`):
  /// the embedded backend on its database beside the store (`BackendDatabaseFile`), the backend client and the
  /// simulated ad network. When the backend cannot start, the SDK's start fails with the reason (the loading panel
  /// logs it once) and the game plays offline.
  bool RegisterGameScene(const std::string& scene, bool drawn, std::string& error);

  /// Puts `sdk` in the place of the rewards SDK for the game scene: it is installed over the bridges' own, and
  /// `RegisterGameScene` starts no services. For tests whose subject is not the SDK; call it before registering.
  void UseRewardsSdk(std::unique_ptr<IZentavo> sdk);

  /// Builds scene 0 of `RegisterGameScene` and steps its first two frames: the loading panel starts the rewards SDK,
  /// and once it answers, the game (`GameManager::LoadingFinished`); the main menu is the panel shown. Nothing races
  /// until the menu's Play starts the matchmaking. The race camera follows the player, whose racer the computer-racer
  /// brain drives in every race when `autopilot`. Returns the player's racer; null, with the reason in `error`, when
  /// the scene has no race flow with racers.
  Controller* StartGame(engine::Engine& engine, bool autopilot, std::string& error);

  /// What the rewards SDK runs over in the game scene; null before `RegisterGameScene`, with a stand-in SDK, and
  /// when the backend could not start.
  RewardsServices* Rewards() const { return rewards_.get(); }
  /// The embedded backend's database: "backend.sqlite" beside a persistent store, so the server's side of the
  /// progress survives a restart; beside a throwaway store one named after it, removed with it.
  std::filesystem::path BackendDatabaseFile() const;
  /// True while the backend client waits for answers: a frame on the tick clock then lasts its real length, as a
  /// device waits on the network, so the modules' time limits count real seconds.
  bool WaitsForTheBackend() const;

  /// Builds scene 0 again and starts its race, in two engine steps: the racers are set up, the race camera follows
  /// the player (driven by the computer-racer brain when `autopilot`), the loading ends and the matchmaking begins.
  /// `afterLoading`, when given, runs between the race flow's start-up and its first search: where a program sets the
  /// race's mode or the computer racers' level. The race itself begins when the screens' matchmaking ends. Returns the
  /// player's racer; null, with the reason in `error`, when the scene has no race flow with racers.
  Controller* StartRace(engine::Engine& engine, bool autopilot, std::string& error,
                        const std::function<void(GameManager&)>& afterLoading = {});

  /// What the player should know about the store's opening (a file renamed aside, a fallback folder); empty when
  /// nothing.
  const std::string& StoreNotice() const { return store_.notice; }
  /// The store's file.
  const std::filesystem::path& StoreFile() const { return store_.store->File(); }

 private:
  bool Register(const std::string& scene, bool drawn, bool withLoadingPanel, std::string& error);
  /// Builds scene 0 and steps its first frame; the player's racer, followed by the race camera (and on autopilot).
  Controller* BuildScene(engine::Engine& engine, bool autopilot, std::string& error);

  GameStore store_;
  engine::TypeRegistry registry_;
  std::string scene_;
  std::unique_ptr<IZentavo> rewardsSdk_;
  std::unique_ptr<RewardsServices> rewards_;
};

}  // namespace leaprun_app
