#pragma once

#include <functional>

#include "engine/core/Ticks.h"
#include "packages/tween/Tween.h"

namespace packages::tween {

/// A tween made of other tweens and callbacks laid out on a timeline (made by `Tweens::Sequence`). Build it right
/// after creation: once it has started, additions are refused. A nested tween is moved by the sequence only; its
/// own delay shifts it on the timeline, and a tween that loops forever cannot be nested.
class Sequence : public Tween {
 public:
  Sequence() = default;

  /// Adds `tween` at the end of the timeline.
  Sequence& Append(const Tween& tween);
  /// Adds `tween` at the start time of the tween added last, so both play together.
  Sequence& Join(const Tween& tween);
  /// Adds `tween` at `atSeconds` from the start.
  Sequence& Insert(float atSeconds, const Tween& tween);
  /// Adds an empty stretch at the end.
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  friend class Tweens;
  explicit Sequence(std::shared_ptr<detail::TweenState> state) : Tween(std::move(state)) {}
  bool Add(engine::Ticks at, const Tween& tween);
};

}  // namespace packages::tween
