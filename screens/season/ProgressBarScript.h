#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"

namespace GameUI {

/// The season bar: one part per stage of the current season, centred in the bar's background, with the stages won
/// filled; the season's number and the next one beside it. It is rebuilt when the game has loaded and when a
/// completed season is confirmed; a stage win fills one new part over 1 / `barFillSpeed` seconds, and a failed season
/// clears the filled parts. The main menu and the finish panel each hold one, and both follow the season's events.
class ProgressBarScript : public engine::Behaviour {
  ENGINE_TYPE(ProgressBarScript)

  /// Containers of the empty and of the filled parts; the filled one lies over the empty one.
  engine::ObjectRef<engine::RectTransform> emptyBarParent;
  engine::ObjectRef<engine::RectTransform> filledBarParent;
  /// The bar's background; its width is the bar's total width.
  engine::ObjectRef<engine::Image> progressBarBg;
  std::shared_ptr<engine::Sprite> progressBarPartSprite;
  engine::ObjectRef<engine::Text> currentLevelText;
  engine::ObjectRef<engine::Text> nextLevelText;
  /// Fill speed: the fill of one part takes 1 / `barFillSpeed` seconds (0.5 to 3).
  float barFillSpeed = 1.0f;
  /// Fill amount over the fill's normalised time.
  engine::AnimationCurve fillBarAnimationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

  void Describe(engine::FieldVisitor& visitor) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// A part is being filled.
  bool FillAnimRunning() const { return fillAnimRunning_; }

  /// The game has loaded, or a completed season was confirmed: the bar of the current season with its stages won.
  void OnGameLoaded();
  void OnSeasonCompleted(int season);
  /// A stage was won: one more part fills.
  void OnStageCompleted(int stage);
  /// The season's stages were reset: no part is filled.
  void OnSeasonFailed(int season);

  /// Lays out `value` parts across the bar, keeping the number of filled parts; nothing when it is the same count.
  void SetStageCountInSeason(int value);
  /// `value` filled parts, at once.
  void SetCompletedLevelCount(int value);
  /// The season's number and the next one.
  void UpdateSeasonTexts();
  /// Every part removed, then the empty parts of the season again; a running fill stops.
  void ClearAllBars();
  /// A new part in the filled or the empty container, `_barWidth` wide.
  engine::Image* CreateNewBarPart(bool filledBar);
  /// A new filled part that fills over 1 / `barFillSpeed` seconds.
  void IncreaseCompletedStageCount();

  // The layout, as the last `SetStageCountInSeason` computed it.
  float BarWidth() const { return _barWidth; }
  float GapBetweenBars() const { return _gapBetweenBars; }
  const std::vector<engine::ObjectRef<engine::RectTransform>>& ActiveBars() const { return _activeBars; }

 private:
  void MakeFilledParts(int count);

  int _stageCountInSeason = 0;
  int _completedLevelCount = 0;
  engine::ObjectRef<engine::HorizontalLayoutGroup> _filledProgressBarLayout;
  engine::ObjectRef<engine::HorizontalLayoutGroup> _emptyProgressBarLayout;
  std::vector<engine::ObjectRef<engine::RectTransform>> _activeBars;
  std::vector<engine::ObjectRef<engine::RectTransform>> _activeEmptyBars;
  float _totalBarWidth = 0.0f;
  float _barWidth = 0.0f;
  float _gapBetweenBars = 0.0f;
  bool fillAnimRunning_ = false;
  std::vector<engine::ScopedSubscription> subscriptions_;
};

}  // namespace GameUI
