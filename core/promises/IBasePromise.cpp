#include "core/promises/IBasePromise.h"

#include <mutex>
#include <vector>

namespace Corvane::Core {
namespace {
/// References that other threads dropped but could not count down, waiting for the owner thread.
struct HandedOverShares {
  std::mutex lock;
  std::vector<const IBasePromise*> promises;
};

// Never destroyed: other threads may hand over while the process exits.
HandedOverShares& HandedOver() {
  static HandedOverShares* const shares = new HandedOverShares();
  return *shares;
}
}  // namespace

void IBasePromise::MergeOwnerShares() const noexcept {
  ownerThread.store(nullptr, std::memory_order_relaxed);
  if (sharedShares.fetch_add(kMerged, std::memory_order_acq_rel) == 0) LastRelease();
}

void IBasePromise::ReleaseShared() const noexcept {
  std::int64_t shares = sharedShares.load(std::memory_order_relaxed);
  for (;;) {
    if ((shares & kMerged) != 0) {
      if (sharedShares.fetch_sub(kShare, std::memory_order_acq_rel) == kMerged + kShare) LastRelease();
      return;
    }
    if (shares < kShare) {
      // The owner thread's count holds this reference: only that thread may count it down.
      HandedOverShares& handedOver = HandedOver();
      std::lock_guard guard(handedOver.lock);
      handedOver.promises.push_back(this);
      detail::sharesHandedOver.store(true, std::memory_order_release);
      return;
    }
    if (sharedShares.compare_exchange_weak(shares, shares - kShare, std::memory_order_acq_rel,
                                           std::memory_order_relaxed))
      return;
  }
}

namespace detail {
void ReleaseHandedOverShares() noexcept {
  std::vector<const IBasePromise*> promises;
  {
    HandedOverShares& handedOver = HandedOver();
    std::lock_guard guard(handedOver.lock);
    promises.swap(handedOver.promises);
    sharesHandedOver.store(false, std::memory_order_relaxed);
  }
  for (const IBasePromise* promise : promises) promise->Release();
}
}  // namespace detail
}  // namespace Corvane::Core
