#pragma once

#include <functional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "race/bridges/IBonusLoadingUi.h"
#include "screens/animation/AnimationScript.h"
#include "screens/loading/LoadSign.h"

namespace GameUI {

/// The screen shown instead of the matchmaking before a bonus level: a bar that fills in its first second, the
/// bonus title growing letter by letter (or the translated title as a whole), and its second line sliding up into
/// place. After `loadingTime` seconds it stops its sign and reports; the race flow then hides it.
class BonusLoadingUi : public engine::Behaviour, public IBonusLoadingUi {
  ENGINE_TYPE(BonusLoadingUi)

  engine::ObjectRef<engine::RectTransform> loadingBar;
  /// Seconds from the start to the report.
  float loadingTime = 2.0f;
  /// The letters of the English title, in reading order.
  std::vector<engine::ObjectRef<engine::Transform>> bonusLetters;
  engine::AnimationCurve bonusAnimCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  /// The English second line.
  engine::ObjectRef<engine::RectTransform> levelText;
  float animationSpeed = 2.0f;
  /// The translated title and second line, used with every other language.
  engine::ObjectRef<engine::RectTransform> bonusTextForeign;
  engine::ObjectRef<engine::RectTransform> levelTextForeign;
  engine::ObjectRef<LoadSign> loadSign;

  void Describe(engine::FieldVisitor& visitor) override;
  void Awake() override;

  /// Shows the screen and starts the bar, the sign and the title; `callback` runs once, `loadingTime` seconds later.
  /// A new start replaces a running one, whose callback then never runs.
  void StartLoading(std::function<void()> callback) override;
  void SetActive(bool active) override;

  /// The bar's size when the screen was created.
  float FullWidth() const { return fullWidth; }
  /// The title's and the second line's animations of the last start (null before the first).
  ToolScripts::AnimationScript* TitleAnimation() const { return titleAnimation_.Get(); }
  ToolScripts::AnimationScript* LineAnimation() const { return lineAnimation_.Get(); }

 private:
  engine::Routine Fill(std::function<void()> callback);
  void SetBarWidth(float width);
  void AnimateTitle(bool english);
  /// Half the height of the UI's view in world units: the UI camera's, else the screen's own.
  float HalfViewHeight() const;

  float fullWidth = 0.0f;
  float height = 0.0f;
  bool _isCurrentLanguageEnglish = true;
  engine::RoutineHandle filling_;
  engine::ObjectRef<ToolScripts::AnimationScript> titleAnimation_;
  engine::ObjectRef<ToolScripts::AnimationScript> lineAnimation_;
  /// Where the second lines rest, taken at the first start.
  bool restTaken_ = false;
  engine::Vector3 levelRest_;
  engine::Vector3 foreignRest_;
};

}  // namespace GameUI
