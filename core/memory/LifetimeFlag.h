#pragma once

#include <memory>

namespace Corvane::Core {
/// Tells callbacks that may outlive their owner whether it is still there. The owner keeps the flag and ends it
/// (at the latest when the flag is destroyed); each callback keeps a `Watch` and does nothing once it reads ended.
/// Main thread only, as the callbacks it guards.
class LifetimeFlag {
 public:
  /// A copyable view of the flag that stays valid after the owner is gone.
  class Watch {
   public:
    bool IsAlive() const { return *alive; }

   private:
    friend class LifetimeFlag;
    explicit Watch(std::shared_ptr<const bool> flag) : alive(std::move(flag)) {}
    std::shared_ptr<const bool> alive;
  };

  LifetimeFlag() = default;
  LifetimeFlag(const LifetimeFlag&) = delete;
  LifetimeFlag& operator=(const LifetimeFlag&) = delete;
  ~LifetimeFlag() { End(); }

  /// From now on every watch reads not alive.
  void End() { *alive = false; }
  Watch Watched() const { return Watch(alive); }

 private:
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
}  // namespace Corvane::Core
