/*
 * Creates tweens and hands them to the driver, which plays them from then on. The component
 * helpers pass a getter and setter through ComponentTween to To and then Make, which builds the
 * Tweener and registers it; SetTarget then records the ids by which Kill and IsTweening find it.
 * Searches walk a copy of the driver's active list, so callbacks raised by a kill may add or kill
 * tweens meanwhile. Nested tweens are not in that list and are reached through their sequence.
 */
#include "packages/tween/Tweens.h"

#include <memory>
#include <utility>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "packages/tween/SequenceState.h"
#include "packages/tween/TweenDriver.h"
#include "packages/tween/Tweener.h"

namespace packages::tween {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// The getter is not called here but when the tween starts. A duration of zero or less is stored as
// 0, so unless it loops forever the tween ends on its first move.
template <class T>
std::shared_ptr<detail::TweenState> Make(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                                         float duration) {
  auto state = std::make_shared<detail::Tweener<T>>(std::move(getter), std::move(setter), end);
  state->duration = duration > 0.0f ? engine::SecondsToTicks(duration) : 0;
  TweenDriver::Instance().Add(state);
  return state;
}

// An id of 0 marks a tween without a target, and a null object matches nothing. The owner's id
// lets a search by game object find the tweens on its components.
bool Matches(const detail::TweenState& tween, const engine::Object* object) {
  if (!object || tween.targetId == 0) return false;
  engine::InstanceId id = object->GetInstanceID();
  return tween.targetId == id || tween.targetOwnerId == id;
}

}  // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
  // Adapts a setter taking a float by value to the const reference form that the Tweener stores.
  std::function<void(const float&)> set = [setter = std::move(setter)](const float& v) { setter(v); };
  return Tween(Make<float>(std::move(getter), std::move(set), endValue, duration));
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter, const Vector2& endValue,
                 float duration) {
  return Tween(Make<Vector2>(std::move(getter), std::move(setter), endValue, duration));
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& endValue,
                 float duration) {
  return Tween(Make<Vector3>(std::move(getter), std::move(setter), endValue, duration));
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(const Color&)> setter, const Color& endValue,
                 float duration) {
  return Tween(Make<Color>(std::move(getter), std::move(setter), endValue, duration));
}

Tween Tweens::To(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
                 const Quaternion& endValue, float duration) {
  return Tween(Make<Quaternion>(std::move(getter), std::move(setter), endValue, duration));
}

Tween Tweens::ToAlpha(std::function<Color()> getter, std::function<void(const Color&)> setter, float endAlpha,
                      float duration) {
  // The alpha alone is tweened; the colour channels are read again on every write.
  std::function<float()> getAlpha = [getter] { return getter().a; };
  // The getter is copied, not moved, since this write needs the current colour too.
  std::function<void(const float&)> setAlpha = [getter, setter = std::move(setter)](const float& alpha) {
    setter(getter().WithAlpha(alpha));
  };
  return Tween(Make<float>(std::move(getAlpha), std::move(setAlpha), endAlpha, duration));
}

Sequence Tweens::CreateSequence() {
  auto state = std::make_shared<detail::SequenceState>();
  // The default OutQuad would bend the whole timeline, so children would not play at their own
  // pace.
  state->ease = Ease::Linear;
  TweenDriver::Instance().Add(state);
  return Sequence(state);
}

void Tweens::SetTarget(Tween& tween, engine::Object* target) {
  detail::TweenState* state = tween.Live();
  if (!state) return;
  state->target = target;
  state->targetId = target ? target->GetInstanceID() : 0;
  // Cleared first so that a change of target leaves no owner id from the old one.
  state->targetOwnerId = 0;
  if (auto* component = dynamic_cast<engine::Component*>(target); component && component->GetGameObject()) {
    state->targetOwnerId = component->GetGameObject()->GetInstanceID();
  }
}

namespace {

/// A tween of a component's value: the value goes through a weak handle, so a destroyed component is never touched.
template <class T, class Target, class Get, class Set>
Tween ComponentTween(Target* target, const T& end, float duration, Get get, Set set) {
  // The empty handle ignores later settings, and a sequence refuses it.
  if (!target) return Tween();
  engine::ObjectRef<Target> ref(target);
  // A nested tween skips the orphan check in Advance, so this can run after the component is gone;
  // T{} then serves as the start value, and Apply writes nothing.
  std::function<T()> getter = [ref, get] { return ref ? get(*ref.Get()) : T{}; };
  std::function<void(const T&)> setter = [ref, set](const T& value) {
    if (ref) set(*ref.Get(), value);
  };
  Tween tween = Tweens::To(std::move(getter), std::move(setter), end, duration);
  Tweens::SetTarget(tween, target);
  return tween;
}

template <class T, class Get, class Set>
Tween TransformTween(engine::Transform* transform, const T& end, float duration, Get get, Set set) {
  return ComponentTween<T>(transform, end, duration, get, set);
}

}  // namespace

Tween Tweens::Move(engine::Transform* transform, const Vector3& endPosition, float duration) {
  return TransformTween<Vector3>(
      transform, endPosition, duration, [](engine::Transform& t) { return t.Position(); },
      [](engine::Transform& t, const Vector3& v) { t.SetPosition(v); });
}

Tween Tweens::MoveLocal(engine::Transform* transform, const Vector3& endPosition, float duration) {
  return TransformTween<Vector3>(
      transform, endPosition, duration, [](engine::Transform& t) { return t.LocalPosition(); },
      [](engine::Transform& t, const Vector3& v) { t.SetLocalPosition(v); });
}

Tween Tweens::Scale(engine::Transform* transform, const Vector3& endScale, float duration) {
  return TransformTween<Vector3>(
      transform, endScale, duration, [](engine::Transform& t) { return t.LocalScale(); },
      [](engine::Transform& t, const Vector3& v) { t.SetLocalScale(v); });
}

Tween Tweens::Scale(engine::Transform* transform, float endScale, float duration) {
  return Scale(transform, Vector3(endScale, endScale, endScale), duration);
}

// The angles become one orientation, so whole turns are lost: 370 degrees about one axis ends
// where 10 does.
Tween Tweens::Rotate(engine::Transform* transform, const Vector3& endEulerDegrees, float duration) {
  return TransformTween<Quaternion>(
      transform, Quaternion::Euler(endEulerDegrees), duration, [](engine::Transform& t) { return t.Rotation(); },
      [](engine::Transform& t, const Quaternion& q) { t.SetRotation(q); });
}

Tween Tweens::RotateLocal(engine::Transform* transform, const Vector3& endEulerDegrees, float duration) {
  return TransformTween<Quaternion>(
      transform, Quaternion::Euler(endEulerDegrees), duration, [](engine::Transform& t) { return t.LocalRotation(); },
      [](engine::Transform& t, const Quaternion& q) { t.SetLocalRotation(q); });
}

// Alpha is merged into the colour read at the moment of writing, so a change made to the other
// channels while the fade runs is kept.
Tween Tweens::Fade(engine::Graphic* graphic, float endAlpha, float duration) {
  return ComponentTween<float>(
      graphic, endAlpha, duration, [](engine::Graphic& g) { return g.GetColor().a; },
      [](engine::Graphic& g, const float& alpha) { g.SetColor(g.GetColor().WithAlpha(alpha)); });
}

Tween Tweens::Fade(engine::CanvasGroup* group, float endAlpha, float duration) {
  return ComponentTween<float>(
      group, endAlpha, duration, [](engine::CanvasGroup& g) { return g.Alpha(); },
      [](engine::CanvasGroup& g, const float& alpha) { g.SetAlpha(alpha); });
}

// Writes the alpha along with the colour channels, so a Fade running on the same graphic competes
// with it for the alpha.
Tween Tweens::ToColor(engine::Graphic* graphic, const Color& endColor, float duration) {
  return ComponentTween<Color>(
      graphic, endColor, duration, [](engine::Graphic& g) { return g.GetColor(); },
      [](engine::Graphic& g, const Color& color) { g.SetColor(color); });
}

int Tweens::Kill(const engine::Object* object, bool complete) {
  int killed = 0;
  for (const auto& state : TweenDriver::Instance().ActiveTweens()) {
    if (!Matches(*state, object)) continue;
    // Going through a handle gives the same order as for a single tween: jump to the end first if
    // asked, then die.
    Tween(state).Kill(complete);
    ++killed;
  }
  return killed;
}

// Reaches paused tweens and completed ones that were kept, since the active list leaves out just
// the killed and nested ones.
int Tweens::KillAll(bool complete) {
  int killed = 0;
  for (const auto& state : TweenDriver::Instance().ActiveTweens()) {
    Tween(state).Kill(complete);
    ++killed;
  }
  return killed;
}

// Counts a sequence as one, whatever it holds, and makes the driver when there is none yet.
int Tweens::ActiveCount() { return static_cast<int>(TweenDriver::Instance().ActiveTweens().size()); }

// A tween still waiting out its delay counts as tweening; a paused one, or a complete one kept
// with autoKill off, does not.
bool Tweens::IsTweening(const engine::Object* object) {
  for (const auto& state : TweenDriver::Instance().ActiveTweens()) {
    if (Matches(*state, object) && state->playing && !state->complete) return true;
  }
  return false;
}

}  // namespace packages::tween
