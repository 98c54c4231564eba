/*
 * Turns the panel's controls into changes of the running race: some switches are only stored here
 * for readers, while others act at once on the race manager, the themes, the camera or the light.
 * Awake publishes the panel, and Start then takes the marketing level count that the next-map
 * button needs for wrapping. Operations that reach another object look it up when called and skip
 * it when it is absent.
 */
#include "race/devpanel/SettingsManager.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "race/ai/AILevels.h"
#include "race/camera/CameraFollower.h"
#include "race/flow/GameManager.h"
#include "race/themes/ThemeManager.h"
#include "race/tuning/FirebaseController.h"

void SettingsManager::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("useCustomMap", useCustomMap);
  visitor.Field("useMarketingMaps", useMarketingMaps);
  visitor.Field("marketingLevelCount", marketingLevelCount);
  visitor.Field("useCustomTheme", useCustomTheme);
  visitor.Field("useCustomBG", useCustomBG);
  visitor.Field("useProps", useProps);
  visitor.Field("showEliminatePlayer", showEliminatePlayer);
  visitor.Field("showIndicator", showIndicator);
  visitor.Field("showShadow", showShadow);
  visitor.Field("isOnePlayer", isOnePlayer);
  visitor.Field("distanceText", distanceText);
  visitor.Field("aiLevelText", aiLevelText);
  visitor.Field("marketingMapText", marketingMapText);
  visitor.Field("lightSource", lightSource);
}

void SettingsManager::Awake() {
  instance_ = this;
  marketingMapID = 0;
}

void SettingsManager::Start() {
  GameManager* race = GameManager::Instance();
  // Replaces the count loaded through Describe, and is read before the marketing levels are
  // combined with the normal ones. Without a race manager the loaded count stays.
  if (race) marketingLevelCount = static_cast<int>(race->marketingLevels.size());
  WriteMarketingMapLabel(marketingMapID);
  if (race) race->CombineMarketingLevelsAndNormalLevels();
}

void SettingsManager::OnEnable() {
  if (engine::Text* text = aiLevelText.Get()) {
    text->SetText("AI Level: " + std::to_string(AILevels::Instance().CurrentAILevel()));
  }
}

void SettingsManager::GoToNextMarketingMap() {
  // Also keeps the modulo below from dividing by zero.
  if (marketingLevelCount <= 0) return;
  marketingMapID = (marketingMapID + 1) % marketingLevelCount;
  // The index is 0-based and the label 1-based: with three levels, index 2 wraps to 0 and the
  // label reads "Map 1".
  WriteMarketingMapLabel(marketingMapID + 1);
}

void SettingsManager::GoToPrevMarketingMap() {
  // Clamps instead of wrapping, so index 0 stays 0.
  marketingMapID = std::max(marketingMapID - 1, 0);
  WriteMarketingMapLabel(marketingMapID + 1);
}

void SettingsManager::ChangeCustomMarketingMapStatus(bool isOn) {
  useMarketingMaps = isOn;
  if (isOn) useCustomBG = false;
}

void SettingsManager::ChangeShadowStatus(bool isOn) {
  showShadow = isOn;
  // The switch above is stored even when no light is assigned.
  if (engine::Light* light = lightSource.Get()) {
    light->SetShadows(isOn ? engine::LightShadows::Soft : engine::LightShadows::None);
  }
}

void SettingsManager::ChangeGameMode(bool isOn) {
  GameManager* race = GameManager::Instance();
  if (!race) return;
  race->gameMode = isOn ? GameMode::battleRoyale : GameMode::fixedLap;
  race->defaultGameMode = race->gameMode;
}

void SettingsManager::ChangeOldTheme(bool isOn) { FirebaseController::NewTheme = !isOn; }

void SettingsManager::ChangeTheme() {
  ThemeManager* themes = ThemeManager::instance();
  if (!themes) return;
  // ChangeOldTheme sets this flag, so its last call affects which of the two theme changes runs
  // here.
  if (FirebaseController::NewTheme) {
    themes->ChangeNewTheme();
  } else {
    themes->ChangeTheme();
  }
}

void SettingsManager::ChangeBG() {
  ThemeManager* themes = ThemeManager::instance();
  if (themes) {
    // The counter keeps growing and only its remainder picks the plane: a count of 4 gives 1,
    // which shows the one-colour plane and hides the other two.
    const int kind = bgIndex % 3;
    engine::ObjectRef<engine::GameObject>* planes[] = {&themes->bgPlaneTileTexture, &themes->bgPlaneOneColor,
                                                       &themes->bgPlaneGradinet};
    for (int plane = 0; plane < 3; ++plane) {
      if (engine::GameObject* object = planes[plane]->Get()) object->SetActive(plane == kind);
    }
  }
  // Advancing after use makes the first press, with the counter at 0, show the tile texture.
  ++bgIndex;
}

void SettingsManager::ChangeCameraDistance(float value) {
  if (engine::Text* text = distanceText.Get()) text->SetText(fmt::format("Camera distance: {}", value));
  if (CameraFollower* camera = CameraFollower::FindOnMainCamera()) camera->zDistance = value;
}

void SettingsManager::OnePlayerToggle(bool isOn) {
  isOnePlayer = isOn;
  GameManager* race = GameManager::Instance();
  if (!race) return;
  if (isOn) {
    race->activePlayerCount = 1;
  } else {
    // The count depends on the mode in force now: 5 for fixed laps, the tuning value otherwise.
    // ChangeGameMode leaves the count alone, so choose the mode before using this toggle.
    race->activePlayerCount = race->gameMode == GameMode::fixedLap ? 5 : FirebaseController::BattleRoyalePlayerCount;
  }
}

void SettingsManager::WriteMarketingMapLabel(int number) {
  if (engine::Text* text = marketingMapText.Get()) text->SetText("Map " + std::to_string(number));
}
