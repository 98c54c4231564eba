#include "app/common/RaceSession.h"

#include <exception>

#include <fmt/format.h>

#include "app/common/GameTypes.h"
#include "app/common/RaceView.h"
#include "app/common/RacerView.h"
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
#include "race/camera/CameraFollower.h"
#include "race/flow/GameManager.h"
#include "race/racer/Controller.h"
#include "screens/bridge/BridgeProcessState.h"

namespace leaprun_app {

RaceSession::RaceSession(RaceStore store)
    : store_(store == RaceStore::Persistent ? GameStore::OpenPersistent() : GameStore::OpenThrowaway()) {
  engine::PlayerPrefs::SetCurrent(store_.store.get());
  RegisterGameTypes(registry_);
  engine::TypeRegistry::SetCurrent(&registry_);
}

RaceSession::~RaceSession() {
  ResetRaceProcessState();
  ResetBridgeProcessState();
  engine::Resources::ResetForTests();
  engine::StateMachineBehaviourTypes::ResetForTests();
  engine::TypeRegistry::SetCurrent(nullptr);
  engine::PlayerPrefs::SetCurrent(nullptr);
  store_.Close();
}

bool RaceSession::RegisterScene(const std::string& scene, bool drawn, std::string& error) {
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
  scene_ = scene;
  engine::SceneManager::Register(0, "Race", [sceneTemplate, screensTemplate, bridgesTemplate, drawn] {
    engine::Instantiate(*sceneTemplate);
    engine::Instantiate(*screensTemplate);
    engine::Instantiate(*bridgesTemplate);
    if (drawn) {
      DressRaceScene();
      DressRacers();
    }
  });
  return true;
}

Controller* RaceSession::StartRace(engine::Engine& engine, bool autopilot, std::string& error,
                                   const std::function<void(GameManager&)>& afterLoading) {
  engine::SceneManager::LoadScene(0);
  engine.Step();
  GameManager* manager = GameManager::Instance();
  if (!manager || manager->players.empty() || !manager->players.front()) {
    error = fmt::format("race scene {} has no race flow with racers", scene_);
    return nullptr;
  }
  if (CameraFollower* camera = CameraFollower::FindOnMainCamera()) camera->player = manager->players.front();
  if (autopilot) {
    Controller* player = manager->players.front().Get();
    player->SetAutopilot(player->GetGameObject()->AddComponent<AIPlayerNew>());
  }
  engine.Step();  // the racers' set-up frame
  manager->LoadingFinished();
  if (afterLoading) afterLoading(*manager);
  manager->StartSearching();
  return manager->players.front().Get();
}

}  // namespace leaprun_app
