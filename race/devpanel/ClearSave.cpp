/*
 * Empties the saved preferences and quits on request, and hides its object outside development
 * builds.
 */
#include "race/devpanel/ClearSave.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"

void ClearSave::Awake() {
  if (!engine::Application::IsDevelopmentBuild()) GetGameObject()->SetActive(false);
}

void ClearSave::ClearAndRestart() {
  engine::PlayerPrefs::DeleteAll();
  // Saving after the deletion writes the emptied store out before the application quits.
  engine::PlayerPrefs::Save();
  engine::Application::Quit();
}
