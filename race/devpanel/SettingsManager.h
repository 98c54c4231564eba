#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Light.h"

/// The developer and marketing settings panel. It is present only in developer scenes; when it is absent every
/// reader behaves as if each switch were off and the tuning values apply. The latest panel created is the one in use.
/// Its operations are bound to the panel's controls.
class SettingsManager : public engine::Behaviour {
  ENGINE_TYPE(SettingsManager)

  /// The panel in use, or null.
  static SettingsManager* instance() { return instance_.Get(); }

  void Describe(engine::FieldVisitor& visitor) override;
  void Awake() override;
  /// Counts the race flow's marketing levels, labels the marketing map and appends those levels to the race's.
  void Start() override;
  /// Shows the computer racers' level.
  void OnEnable() override;

  /// The next marketing map, wrapping to the first; needs at least one marketing level.
  void GoToNextMarketingMap();
  /// The previous marketing map, stopping at the first.
  void GoToPrevMarketingMap();
  void ChangeCustomMapStatus(bool isOn) { useCustomMap = isOn; }
  /// Turning marketing maps on also drops the custom background.
  void ChangeCustomMarketingMapStatus(bool isOn);
  void ChangeCustomThemeStatus(bool isOn) { useCustomTheme = isOn; }
  void ChangeCustomBGStatus(bool isOn) { useCustomBG = isOn; }
  /// Takes effect when the next level is enabled.
  void ChangeUsePropsStatus(bool isOn) { useProps = isOn; }
  void ChangeEliminatePlayerStatus(bool isOn) { showEliminatePlayer = isOn; }
  void ChangeIndicatorStatus(bool isOn) { showIndicator = isOn; }
  /// Soft shadows from the race light when on, none when off.
  void ChangeShadowStatus(bool isOn);
  /// Battle royale when on, fixed laps when off, for this race and the next.
  void ChangeGameMode(bool isOn);
  /// The older theme form when on.
  void ChangeOldTheme(bool isOn);
  /// The next theme, in the theme form in use.
  void ChangeTheme();
  /// Shows the next background kind of the three (tile texture, one colour, gradient).
  void ChangeBG();
  /// Sets the race camera's distance.
  void ChangeCameraDistance(float value);
  /// Race alone when on; else the mode's racer count.
  void OnePlayerToggle(bool isOn);

  /// Race the map picked with the race flow's map buttons.
  bool useCustomMap = false;
  /// Race the selected marketing map.
  bool useMarketingMaps = false;
  /// The selected marketing map, 0-based among the marketing levels.
  int marketingMapID = 0;
  int marketingLevelCount = 0;
  /// Keep the theme chosen by hand: a race start does not change it.
  bool useCustomTheme = false;
  bool useCustomBG = false;
  bool useProps = false;
  /// Replaces the tuning flag `ShowEliminatePlayer`.
  bool showEliminatePlayer = false;
  /// Replaces the tuning flag `IndicatorOn`.
  bool showIndicator = false;
  bool showShadow = false;
  /// Race alone.
  bool isOnePlayer = false;
  /// The background cycle's counter.
  int bgIndex = 0;
  engine::ObjectRef<engine::Text> distanceText;
  engine::ObjectRef<engine::Text> aiLevelText;
  engine::ObjectRef<engine::Text> marketingMapText;
  /// The race's light, whose shadows the shadow switch sets.
  engine::ObjectRef<engine::Light> lightSource;

 private:
  void WriteMarketingMapLabel(int number);

  static inline engine::ObjectRef<SettingsManager> instance_;
};
