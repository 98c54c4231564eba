/*
 * Loads the scene at index 0 from Start or on a key press, once per press rather than while the
 * key is held.
 */
#include "race/devtools/OrvelSceneGec.h"

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

void OrvelSceneGec::Start() {
  if (loadOnStart) engine::SceneManager::LoadScene(0);
}

void OrvelSceneGec::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::L)) engine::SceneManager::LoadScene(0);
}
