#pragma once

#include "core/promises/PromiseState.h"
#include "core/promises/PromiseThread.h"

#include <atomic>
#include <cstdint>

namespace Corvane::Core {
class IBasePromise;

namespace detail {
/// Runs, on the owner thread, the releases other threads handed over to it (see `IBasePromise`).
void ReleaseHandedOverShares() noexcept;
/// Set while handed-over releases wait.
inline std::atomic<bool> sharesHandedOver{false};
/// As ReleaseHandedOverShares, reading one flag when there are none; the pools call it whenever the owner thread
/// takes a promise.
inline void ReleaseHandedOverSharesIfAny() noexcept {
  if (sharesHandedOver.load(std::memory_order_acquire)) ReleaseHandedOverShares();
}
}  // namespace detail

/// What both kinds of promise share: an id and a state, and the reference count behind `Ref`.
/// Promises are pooled: the last release resets the promise and returns it to its kind's pool (any thread).
///
/// A promise taken on the pools' owner thread (the main thread) counts that thread's references in a plain
/// integer and the other threads' in an atomic one; a promise taken elsewhere counts every reference atomically.
/// When the owner thread drops its last reference while other threads still hold some, the two counts merge into
/// the atomic one for the rest of the promise's life. A release on another thread that would take the atomic count
/// below zero before that merge is handed over to the owner thread instead, which runs it the next time it takes a
/// promise.
class IBasePromise {
 public:
  IBasePromise(const IBasePromise&) = delete;
  IBasePromise& operator=(const IBasePromise&) = delete;

  /// Unique among the promises handed out by `Create`: a reused promise gets a fresh id.
  virtual std::int32_t Id() const = 0;
  virtual PromiseState CurrentState() const = 0;

  void AddRef() const noexcept {
    if (ownerThread.load(std::memory_order_relaxed) == detail::ThisThreadTag())
      ++ownerShares;
    else
      sharedShares.fetch_add(kShare, std::memory_order_relaxed);
  }
  void Release() const noexcept {
    if (ownerThread.load(std::memory_order_relaxed) == detail::ThisThreadTag()) {
      if (--ownerShares != 0) return;
      // No other thread holds a reference, and none can make one: no atomic operation needed.
      if (sharedShares.load(std::memory_order_acquire) == 0)
        LastRelease();
      else
        MergeOwnerShares();
    } else {
      ReleaseShared();
    }
  }

 protected:
  IBasePromise() = default;
  virtual ~IBasePromise() = default;

  /// Called once the last `Ref` is gone, on the thread that dropped it.
  virtual void OnLastRelease() noexcept = 0;

  /// Starts the count of a promise that nobody references, taken by the owner thread (`owned`) or another one.
  void StartCount(bool owned) noexcept {
    ownerShares = 0;
    sharedShares.store(owned ? 0 : kMerged, std::memory_order_relaxed);
    ownerThread.store(owned ? detail::ThisThreadTag() : nullptr, std::memory_order_relaxed);
  }

 private:
  friend void detail::ReleaseHandedOverShares() noexcept;

  // `sharedShares` holds kShare per reference plus kMerged once the owner thread's count has joined it (or
  // from the start when there is no owner).
  static constexpr std::int64_t kMerged = 1;
  static constexpr std::int64_t kShare = 2;

  /// The owner thread let go of its last reference while other threads hold some.
  void MergeOwnerShares() const noexcept;
  void ReleaseShared() const noexcept;
  void LastRelease() const noexcept { const_cast<IBasePromise*>(this)->OnLastRelease(); }

  /// The owner thread's tag while its count is separate; null once merged, and for promises without an owner.
  mutable std::atomic<const void*> ownerThread{nullptr};
  /// The owner thread's references; touched by that thread only.
  mutable std::int32_t ownerShares = 0;
  mutable std::atomic<std::int64_t> sharedShares{kMerged};
};
}  // namespace Corvane::Core
