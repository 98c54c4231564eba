/*
 * Sets up what a race run needs around the engine and takes it down again. The constructor makes
 * this session's store and type registry current for the process; a scene is then registered,
 * which loads its templates but builds nothing, and `StartGame` or `StartRace` loads it and steps
 * the engine. Registering the game scene also starts the rewards backend, or puts an offline SDK
 * in its place. The destructor clears the process-wide state that points into the session, so its
 * order matters.
 */
#include "app/common/RaceSession.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "app/common/GameTypes.h"
#include "app/common/OfflineRewardsSdk.h"
#include "app/common/RaceView.h"
#include "app/common/RacerView.h"
#include "app/common/RewardsServices.h"
#include "engine/anim/StateMachineBehaviourTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/RaceProcessState.h"
#include "race/ai/AIPlayerNew.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IZentavo.h"
#include "race/camera/CameraFollower.h"
#include "race/flow/GameManager.h"
#include "race/racer/Controller.h"
#include "rewards/sdk/Zentavo.h"
#include "screens/bridge/BridgeProcessState.h"

namespace leaprun_app {

namespace {

/// The files SQLite may keep beside a database.
void RemoveDatabaseFiles(const std::filesystem::path& file) {
  std::error_code ignored;
  // The `error_code` overload does not throw when a removal fails, and a file that does not exist
  // counts as no error, so this can run before the database was ever made.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file.string() + suffix, ignored);
}

}  // namespace

RaceSession::RaceSession(RaceStore store)
    : store_(store == RaceStore::Persistent ? GameStore::OpenPersistent() : GameStore::OpenThrowaway()) {
  // The process keeps plain pointers to the store and the registry, which this session owns; the
  // destructor sets both back to null before they go.
  engine::PlayerPrefs::SetCurrent(store_.store.get());
  RegisterGameTypes(registry_);
  engine::TypeRegistry::SetCurrent(&registry_);
}

RaceSession::~RaceSession() {
  // The bridge must let go of the SDK while the object still exists, as the member is destroyed
  // only after this body.
  if (rewardsSdk_) Bridge<IZentavo>::Uninstall(rewardsSdk_.get());
  if (rewards_) {
    // The SDK's modules hold the backend client and the ad network: they go first.
    ZentavoSDK::Zentavo::Shutdown();
    // The services end before their database files are deleted, so nothing still has the files
    // open.
    rewards_.reset();
    if (store_.throwaway) RemoveDatabaseFiles(BackendDatabaseFile());
  }
  ResetRaceProcessState();
  ResetBridgeProcessState();
  engine::Resources::ResetForTests();
  engine::StateMachineBehaviourTypes::ResetForTests();
  engine::TypeRegistry::SetCurrent(nullptr);
  engine::PlayerPrefs::SetCurrent(nullptr);
  store_.Close();
}

bool RaceSession::RegisterScene(const std::string& scene, bool drawn, std::string& error) {
  return Register(scene, drawn, false, error);
}

bool RaceSession::RegisterGameScene(const std::string& scene, bool drawn, std::string& error) {
  // Runs at most once per session: after a failed start the offline SDK is set, so a later call
  // does not try the backend again. An SDK given through `UseRewardsSdk` keeps the backend from
  // starting at all.
  if (!rewardsSdk_ && !rewards_) {
    RewardsServices::Options options;
    options.databaseFile = BackendDatabaseFile();
    // A throwaway run begins with an empty backend, even if files of the same name were left
    // behind.
    if (store_.throwaway) RemoveDatabaseFiles(options.databaseFile);
    try {
      rewards_ = RewardsServices::Start(std::move(options));
    } catch (const std::exception& failure) {
      rewardsSdk_ = std::make_unique<OfflineRewardsSdk>(
          fmt::format("the rewards backend cannot start, the game plays offline: {}", failure.what()));
    }
  }
  return Register(scene, drawn, true, error);
}

// Call this before `RegisterGameScene`. The registered scene keeps a plain pointer to the SDK held
// at that time, and replacing the SDK destroys the old one.
void RaceSession::UseRewardsSdk(std::unique_ptr<IZentavo> sdk) { rewardsSdk_ = std::move(sdk); }

std::filesystem::path RaceSession::BackendDatabaseFile() const {
  const std::filesystem::path& store = StoreFile();
  // Named after the store, so throwaway runs with different stores in one folder do not share a
  // backend: `run7.db` gives `run7-backend.sqlite`.
  if (store_.throwaway) return store.parent_path() / (store.stem().string() + "-backend.sqlite");
  return store.parent_path() / "backend.sqlite";
}

bool RaceSession::WaitsForTheBackend() const { return rewards_ && rewards_->Client().PendingCount() > 0; }

// Every template is loaded before anything is registered, so a failure returns false with its
// message and leaves `scene_` and the registered scene as they were.
bool RaceSession::Register(const std::string& scene, bool drawn, bool withLoadingPanel, std::string& error) {
  std::shared_ptr<engine::Template> sceneTemplate;
  std::shared_ptr<engine::Template> screensTemplate;
  std::shared_ptr<engine::Template> bridgesTemplate;
  try {
    sceneTemplate = engine::Resources::LoadChecked<engine::Template>(scene);
  } catch (const std::exception& failure) {
    error = fmt::format("race scene {} does not load: {}", scene, failure.what());
    return false;
  }
  try {
    screensTemplate = engine::Resources::LoadChecked<engine::Template>(gameScreens);
  } catch (const std::exception& failure) {
    error = fmt::format("the game screens {} do not load: {}", gameScreens, failure.what());
    return false;
  }
  try {
    bridgesTemplate = engine::Resources::LoadChecked<engine::Template>(gameBridges);
  } catch (const std::exception& failure) {
    error = fmt::format("the game's bridges {} do not load: {}", gameBridges, failure.what());
    return false;
  }
  std::shared_ptr<engine::Template> loadingTemplate;
  if (withLoadingPanel) {
    try {
      loadingTemplate = engine::Resources::LoadChecked<engine::Template>(loadingPanel);
    } catch (const std::exception& failure) {
      error = fmt::format("the loading panel {} does not load: {}", loadingPanel, failure.what());
      return false;
    }
  }
  scene_ = scene;
  // Without the loading panel the pointer stays null, so the scene leaves the bridge alone even if
  // an SDK is set.
  IZentavo* sdk = withLoadingPanel ? rewardsSdk_.get() : nullptr;
  // The function runs at each load of scene 0. It shares ownership of the templates but not of the
  // SDK, which the session must keep alive.
  engine::SceneManager::Register(0, "Race",
                                 [sceneTemplate, screensTemplate, bridgesTemplate, loadingTemplate, sdk, drawn] {
                                   engine::Instantiate(*sceneTemplate);
                                   engine::Instantiate(*screensTemplate);
                                   engine::Instantiate(*bridgesTemplate);
                                   // The game's rewards SDK stands in for the one the bridges reach, before the loading
                                   // panel starts it.
                                   if (sdk) Bridge<IZentavo>::Install(sdk);
                                   if (loadingTemplate) engine::Instantiate(*loadingTemplate);
                                   if (drawn) {
                                     DressRaceScene();
                                     DressRacers();
                                   }
                                 });
  return true;
}

Controller* RaceSession::BuildScene(engine::Engine& engine, bool autopilot, std::string& error) {
  engine::SceneManager::LoadScene(0);
  // The manager is looked up only after this step. The first entry in `players` is taken as the
  // player, so a missing manager, an empty list or a null first entry is an error.
  engine.Step();
  GameManager* manager = GameManager::Instance();
  if (!manager || manager->players.empty() || !manager->players.front()) {
    error = fmt::format("race scene {} has no race flow with racers", scene_);
    return nullptr;
  }
  if (CameraFollower* camera = CameraFollower::FindOnMainCamera()) camera->player = manager->players.front();
  Controller* player = manager->players.front().Get();
  if (autopilot) player->SetAutopilot(player->GetGameObject()->AddComponent<AIPlayerNew>());
  return player;
}

// Leaves `LoadingFinished` and `StartSearching` uncalled, unlike `StartRace`, so the game's own
// flow has to go on from here.
Controller* RaceSession::StartGame(engine::Engine& engine, bool autopilot, std::string& error) {
  Controller* player = BuildScene(engine, autopilot, error);
  if (!player) return nullptr;
  engine.Step();  // the racers' set-up frame
  return player;
}

Controller* RaceSession::StartRace(engine::Engine& engine, bool autopilot, std::string& error,
                                   const std::function<void(GameManager&)>& afterLoading) {
  if (!BuildScene(engine, autopilot, error)) return nullptr;
  GameManager* manager = GameManager::Instance();
  engine.Step();  // the racers' set-up frame
  manager->LoadingFinished();
  // The last moment to change the race before the search for opponents begins.
  if (afterLoading) afterLoading(*manager);
  manager->StartSearching();
  // Read again from the list, so the result is the first racer after the hook and the search have
  // run.
  return manager->players.front().Get();
}

}  // namespace leaprun_app
