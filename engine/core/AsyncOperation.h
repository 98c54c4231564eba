#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A scene load or unload that the engine carries out at the end of the frame. It is done once that has happened;
/// its completion callbacks run then, in subscription order, and a callback added afterwards runs at once.
class AsyncOperation {
 public:
  using Callback = std::function<void(const AsyncOperation&)>;

  bool IsDone() const { return done_; }
  /// 0 until done, then 1.
  float Progress() const { return done_ ? 1.0f : 0.0f; }

  void OnCompleted(Callback callback) {
    if (done_) {
      if (callback) callback(*this);
      return;
    }
    callbacks_.push_back(std::move(callback));
  }

  /// Marks the operation done and runs its callbacks once. The engine's side.
  void Complete() {
    if (done_) return;
    done_ = true;
    std::vector<Callback> waiting = std::move(callbacks_);
    callbacks_.clear();
    for (Callback& callback : waiting) {
      if (callback) callback(*this);
    }
  }

 private:
  bool done_ = false;
  std::vector<Callback> callbacks_;
};

}  // namespace engine
