#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

/// The developer and marketing settings panel. It is present only in developer scenes; when it is absent every
/// reader behaves as if each switch were off and the tuning values apply. The latest panel created is the one in use.
class SettingsManager : public engine::Behaviour {
  ENGINE_TYPE(SettingsManager)

  /// The panel in use, or null.
  static SettingsManager* instance() { return instance_.Get(); }

  void Describe(engine::FieldVisitor& visitor) override {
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
  }

  void Awake() override {
    instance_ = this;
    marketingMapID = 0;
  }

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

 private:
  static inline engine::ObjectRef<SettingsManager> instance_;
};
