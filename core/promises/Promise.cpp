/*
 * Fills the value-less promise pool once and builds promises that are already settled, by creating
 * one and settling it before it is handed out.
 */
#include "core/promises/Promise.h"

#include <atomic>

namespace Corvane::Core {
namespace {
std::atomic<bool> poolFilled{false};

using VoidPool = detail::PromisePool<Promise<>>;
}  // namespace

void Promise<void>::Init() {
  // Checks and sets the flag in one atomic step, so of several callers one fills the pool.
  if (poolFilled.exchange(true)) return;
  for (std::int32_t i = 0; i < POOL_CAPACITY; ++i) VoidPool::Instance().AddNew();
}

Ref<IPromise<>> Promise<void>::Resolved() {
  Ref<Promise> promise = Create();
  promise->Resolve();
  return promise;
}

Ref<IPromise<>> Promise<void>::Rejected(Error error) {
  Ref<Promise> promise = Create();
  promise->Reject(std::move(error), false);
  return promise;
}

Ref<IPromise<>> Promise<void>::Race(std::initializer_list<Ref<IPromise<>>> promises) {
  // The explicit template argument selects the range version; a plain call would prefer this
  // overload and recurse without end.
  return Race<std::initializer_list<Ref<IPromise<>>>&>(promises);
}

Ref<IPromise<>> Promise<void>::All(std::initializer_list<Ref<IPromise<>>> promises,
                                   std::function<void(float)> progressCallback) {
  return All<std::initializer_list<Ref<IPromise<>>>&>(promises, std::move(progressCallback));
}

void Promise<void>::ResolveOnMainThread() {
  // The captured reference keeps the promise out of the pool until the queued call has run.
  Ref<Promise> self(this);
  Dispatcher::RunOnMainThread([self] { self->Resolve(); });
}

void Promise<void>::ResetForTests() {
  detail::ResetPromisePools();
  poolFilled.store(false);
}

}  // namespace Corvane::Core
