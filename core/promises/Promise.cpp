#include "core/promises/Promise.h"

#include <atomic>

namespace Corvane::Core {
namespace {
std::atomic<bool> poolFilled{false};

using VoidPool = detail::PromisePool<Promise<>>;
}  // namespace

void Promise<void>::Init() {
  if (poolFilled.exchange(true)) return;
  for (std::int32_t i = 0; i < POOL_CAPACITY; ++i) VoidPool::Instance().AddNew();
}

Ref<Promise<>> Promise<void>::Create() { return Ref<Promise>(VoidPool::Instance().Take()); }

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
  return Race<std::initializer_list<Ref<IPromise<>>>&>(promises);
}

Ref<IPromise<>> Promise<void>::All(std::initializer_list<Ref<IPromise<>>> promises,
                                   std::function<void(float)> progressCallback) {
  return All<std::initializer_list<Ref<IPromise<>>>&>(promises, std::move(progressCallback));
}

Promise<void>::Promise(std::int32_t newId) : id(newId) {
  doneActions.reserve(ACTIONS_CAPACITY);
  progressActions.reserve(ACTIONS_CAPACITY);
  failActions.reserve(ACTIONS_CAPACITY);
}

void Promise<void>::Resolve() {
  if (state != PromiseState::Pending) {
    engine::Log::Error("Trying to relolve promise with state: {0}", PromiseStateName(state));
    return;
  }
  Ref<Promise> keepAlive(this);
  const ActionsRelease release{*this};
  state = PromiseState::Resolved;
  for (std::size_t i = 0; i < doneActions.size(); ++i) {
    if (doneActions[i]) doneActions[i]();
  }
}

void Promise<void>::ResolveOnMainThread() {
  Ref<Promise> self(this);
  Dispatcher::RunOnMainThread([self] { self->Resolve(); });
}

void Promise<void>::Reject(Error error, bool waitForMainThread) {
  // The hop comes first: the state is main-thread data and is not read here from another thread.
  if (waitForMainThread && !Dispatcher::IsOnMainThread()) {
    Ref<Promise> self(this);
    Dispatcher::RunOnMainThread([self, error = std::move(error)] { self->Reject(error, false); });
    return;
  }
  if (state != PromiseState::Pending) {
    engine::Log::Error("Trying to reject promise with state: {0}", PromiseStateName(state));
    return;
  }
  Ref<Promise> keepAlive(this);
  const ActionsRelease release{*this};
  state = PromiseState::Rejected;
  exception = std::move(error);
  for (std::size_t i = 0; i < failActions.size(); ++i) {
    if (failActions[i]) failActions[i](exception);
  }
}

void Promise<void>::ReportProgress(float value) {
  if (state != PromiseState::Pending) {
    engine::Log::Error("Trying to report progress on promise with state: {0}", PromiseStateName(state));
    return;
  }
  Ref<Promise> keepAlive(this);
  progress = value;
  // A progress callback may subscribe another one, which this report then reaches too; the list may grow
  // under the running callback, so each is called through a copy.
  for (std::size_t i = 0; i < progressActions.size(); ++i) {
    if (auto action = progressActions[i]) action(value);
  }
}

void Promise<void>::Done(std::function<void()> action) {
  if (!action) return;
  if (state == PromiseState::Pending)
    doneActions.push_back(std::move(action));
  else if (state == PromiseState::Resolved)
    action();
}

void Promise<void>::Progress(std::function<void(float)> action) {
  if (!action) return;
  if (state == PromiseState::Pending)
    progressActions.push_back(std::move(action));
  else if (state == PromiseState::Resolved)
    action(progress);
}

void Promise<void>::Catch(std::function<void(const Error&)> action) {
  if (!action) return;
  if (state == PromiseState::Pending)
    failActions.push_back(std::move(action));
  else if (state == PromiseState::Rejected)
    action(exception);
}

void Promise<void>::Always(std::function<void()> action) {
  if (!action) return;
  if (state == PromiseState::Pending) {
    failActions.push_back([action](const Error&) { action(); });
    doneActions.push_back(std::move(action));
  } else {
    action();
  }
}

Ref<IPromise<>> Promise<void>::Then(std::function<void()> onSuccess, std::function<void(const Error&)> onError) {
  Ref<Promise> next = Create();
  Progress([next](float value) { next->ReportProgress(value); });
  Done([next, onSuccess = std::move(onSuccess)] {
    if (onSuccess) onSuccess();
    next->Resolve();
  });
  Catch([next, onError = std::move(onError)](const Error& error) {
    if (onError) onError(error);
    next->Reject(error, false);
  });
  return next;
}

std::size_t Promise<void>::PooledCount() { return VoidPool::Instance().FreeCount(); }

std::size_t Promise<void>::ConstructedCount() { return VoidPool::Instance().ConstructedCount(); }

void Promise<void>::ResetForTests() {
  detail::ResetPromisePools();
  poolFilled.store(false);
}

void Promise<void>::OnLastRelease() noexcept {
  Dispose();
  VoidPool::Instance().Return(this);
}

void Promise<void>::Dispose() {
  progress = 0.0f;
  ClearActions();
  state = PromiseState::Pending;
  exception = nullptr;
}

void Promise<void>::ClearActions() noexcept {
  doneActions.clear();
  progressActions.clear();
  failActions.clear();
}
}  // namespace Corvane::Core
