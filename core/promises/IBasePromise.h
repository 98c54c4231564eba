#pragma once

#include "core/promises/PromiseState.h"

#include <atomic>
#include <cstdint>

namespace Corvane::Core {
/// What both kinds of promise share: an id and a state, and the reference count behind `Ref`.
/// Promises are pooled: the last release resets the promise and returns it to its kind's pool (any thread).
class IBasePromise {
 public:
  IBasePromise(const IBasePromise&) = delete;
  IBasePromise& operator=(const IBasePromise&) = delete;

  /// Unique among the promises handed out by `Create`: a reused promise gets a fresh id.
  virtual std::int32_t Id() const = 0;
  virtual PromiseState CurrentState() const = 0;

  void AddRef() const noexcept { refCount.fetch_add(1, std::memory_order_relaxed); }
  void Release() const noexcept {
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) const_cast<IBasePromise*>(this)->OnLastRelease();
  }

 protected:
  IBasePromise() = default;
  virtual ~IBasePromise() = default;

  /// Called once the last `Ref` is gone, on the thread that dropped it.
  virtual void OnLastRelease() noexcept = 0;

 private:
  mutable std::atomic<std::int32_t> refCount{0};
};
}  // namespace Corvane::Core
