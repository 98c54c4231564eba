#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Ticks.h"

namespace engine {

class Behaviour;

/// The pending `Invoke` / `InvokeRepeating` calls of one engine, fired after the frame's routines in the order they
/// fall due (ties in the order they were made).
class DelayedCalls {
 public:
  void Add(Behaviour* owner, std::string_view method, Ticks dueTicks, Ticks repeatTicks);
  void Cancel(const Behaviour* owner, std::string_view method);
  void CancelAll(const Behaviour* owner);
  bool IsPending(const Behaviour* owner, std::string_view method) const;
  bool IsPending(const Behaviour* owner) const;
  /// Fires every call due at `nowTicks`; calls added while firing wait for the next frame.
  void FireDue(Ticks nowTicks);
  void Clear() { calls_.clear(); }

 private:
  struct Call {
    std::uint64_t order;
    ObjectRef<Behaviour> owner;
    const Behaviour* ownerKey;
    std::string method;
    Ticks dueTicks;
    Ticks repeatTicks;  // 0: once
    bool cancelled = false;
  };
  std::vector<Call> calls_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
