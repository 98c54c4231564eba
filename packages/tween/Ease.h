#pragma once

namespace packages::tween {

/// Easing equations for tweens, by family and side. `Unset` stands for the package's default (`OutQuad`).
enum class Ease {
  Unset,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// How a tween with several loops runs each one: from the start again, back and forth, or onward from where the
/// previous loop ended.
enum class LoopType {
  Restart,
  Yoyo,
  Incremental,
};

}  // namespace packages::tween
