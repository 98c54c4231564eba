#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "packages/tween/Sequence.h"
#include "packages/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Object;
class Transform;
}  // namespace engine

namespace packages::tween {

/// Makes tweens and manages them all. A tween starts playing at once: the engine moves it every frame (see
/// `TweenDriver`), it reads its start value when its delay has run out, and it is killed when it completes unless
/// told otherwise. Durations are seconds of scaled time (`Tween::SetUpdate` for unscaled).
class Tweens {
 public:
  /// Tweens a value through a getter and a setter from its value at the start to `endValue`.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
  static Tween To(std::function<engine::Vector2()> getter, std::function<void(const engine::Vector2&)> setter,
                  const engine::Vector2& endValue, float duration);
  static Tween To(std::function<engine::Vector3()> getter, std::function<void(const engine::Vector3&)> setter,
                  const engine::Vector3& endValue, float duration);
  static Tween To(std::function<engine::Color()> getter, std::function<void(const engine::Color&)> setter,
                  const engine::Color& endValue, float duration);
  /// Rotations take the shorter way (spherical interpolation).
  static Tween To(std::function<engine::Quaternion()> getter, std::function<void(const engine::Quaternion&)> setter,
                  const engine::Quaternion& endValue, float duration);
  /// Tweens only the alpha of a colour.
  static Tween ToAlpha(std::function<engine::Color()> getter, std::function<void(const engine::Color&)> setter,
                       float endAlpha, float duration);

  /// An empty sequence, ready to be filled (see `Sequence`).
  static Sequence CreateSequence();

  // Transform shortcuts. The transform is the tween's target: the tween dies with it and `Kill` finds it by it or
  // by its game object. A null transform gives an inactive handle.
  static Tween Move(engine::Transform* transform, const engine::Vector3& endPosition, float duration);
  static Tween MoveLocal(engine::Transform* transform, const engine::Vector3& endPosition, float duration);
  static Tween Scale(engine::Transform* transform, const engine::Vector3& endScale, float duration);
  static Tween Scale(engine::Transform* transform, float endScale, float duration);
  /// To the world rotation of `endEulerDegrees`, the shorter way round.
  static Tween Rotate(engine::Transform* transform, const engine::Vector3& endEulerDegrees, float duration);
  static Tween RotateLocal(engine::Transform* transform, const engine::Vector3& endEulerDegrees, float duration);

  // UI shortcuts, with the element as the target in the same way.
  /// The alpha of an image's or a text's colour.
  static Tween Fade(engine::Graphic* graphic, float endAlpha, float duration);
  /// The opacity of a canvas group.
  static Tween Fade(engine::CanvasGroup* group, float endAlpha, float duration);
  static Tween ToColor(engine::Graphic* graphic, const engine::Color& endColor, float duration);

  /// Makes `tween` findable and killable through `target` (and the game object that owns it, for a component); it
  /// is killed when `target` is destroyed.
  static void SetTarget(Tween& tween, engine::Object* target);

  /// Kills the tweens whose target is `object` (or a component of it); returns how many. With `complete` they first
  /// jump to their end.
  static int Kill(const engine::Object* object, bool complete = false);
  static int KillAll(bool complete = false);
  /// Tweens not yet killed, paused and completed-but-kept ones included (nested ones excluded).
  static int ActiveCount();
  static bool IsTweening(const engine::Object* object);
};

}  // namespace packages::tween
