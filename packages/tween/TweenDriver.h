#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace packages::tween {

namespace detail {
class TweenState;
}

/// Moves every running tween once per frame, in the engine's animation phase (after Update and the routines, before
/// LateUpdate), in the order the tweens were made. It lives on a persistent object of its own, made on first use in
/// each engine run.
class TweenDriver : public engine::Behaviour {
  ENGINE_TYPE(TweenDriver)

  /// The current engine's driver, made when there is none yet.
  static TweenDriver& Instance();

  void Add(std::shared_ptr<detail::TweenState> tween);
  /// The tweens not yet killed (nested ones excluded).
  std::vector<std::shared_ptr<detail::TweenState>> ActiveTweens() const;
  /// Moves every tween by this frame's time; the engine calls it.
  void UpdateTweens();

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
  engine::FrameHookToken hook_;
  bool hooked_ = false;
};

}  // namespace packages::tween
