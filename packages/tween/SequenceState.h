#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "packages/tween/TweenState.h"

namespace packages::tween::detail {

/// A timeline of tweens and callbacks played as one tween. A child starts (captures its start values) when the
/// playhead first reaches it; callbacks fire when the playhead passes their time going forward.
class SequenceState final : public TweenState {
 public:
  struct Entry {
    engine::Ticks at = 0;
    std::shared_ptr<TweenState> tween;  ///< null for a callback
    std::function<void()> callback;
  };

  /// Places a tween at `at`, after its own delay, and takes it over from the driver. Returns false when the
  /// sequence has started or the tween cannot be nested (killed, already started, nested, looping forever).
  bool Insert(engine::Ticks at, const std::shared_ptr<TweenState>& tween);
  bool InsertCallback(engine::Ticks at, std::function<void()> callback);
  /// Extends the timeline to at least `end`.
  bool ExtendTo(engine::Ticks end);
  /// Where the last placed tween starts (the place `Join` uses).
  engine::Ticks LastStart() const { return lastStart_; }

 protected:
  void Apply(float /*t*/, int /*loop*/) override {}
  void ApplyPosition(engine::Ticks loopPosition, int loop, bool forward) override;
  void OnRewind() override;

 private:
  std::vector<Entry> entries_;
  engine::Ticks lastStart_ = 0;
  engine::Ticks playhead_ = -1;  ///< -1: before the start, so callbacks at 0 fire
  int playLoop_ = 0;
};

}  // namespace packages::tween::detail
