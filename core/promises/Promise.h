#pragma once

#include "core/dispatcher/Dispatcher.h"
#include "core/memory/Ref.h"
#include "core/promises/Error.h"
#include "core/promises/IPromise.h"
#include "core/promises/PromisePool.h"
#include "engine/diagnostics/Log.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Corvane::Core {
template <class T = void>
class Promise;

namespace detail {
/// Subscribes `success` (the value, if any, is dropped) and `error` to one input of a combinator:
/// `input.Then(success)`, then `Catch(error)` on the promise `Then` returned.
template <class U>
void SubscribeInput(IPromise<U>& input, const std::function<void()>& success,
                    const std::function<void(const Error&)>& error) {
  Ref<IPromise<>> next;
  if constexpr (std::is_void_v<U>)
    next = input.Then(success, {});
  else
    next = input.Then([success](const U&) { success(); }, {});
  next->Catch(error);
}

template <class Range>
void RequireNoEmptyInput(Range& promises) {
  for (auto&& input : promises) {
    if (!input) throw std::invalid_argument("A promise combinator was given an empty promise");
  }
}
}  // namespace detail

/// The producer's side of a value-less promise, handed to consumers as `IPromise<>`. Taken with `Create()` from a
/// pool; it returns there, reset and with a new id, when its last `Ref` is released. Settles once: a second
/// settlement or a progress report after settling only logs an error. Main thread only, except `Create`, the last
/// release, `ResolveOnMainThread` and `Reject(e, true)`, which any thread may call.
template <>
class Promise<void> final : public IPromise<void> {
 public:
  /// The number of promises made at start-up, and the initial room of a typed pool.
  static constexpr std::int32_t POOL_CAPACITY = 8;
  /// The initial room of each callback list.
  static constexpr std::int32_t ACTIONS_CAPACITY = 2;

  /// Fills the pool with POOL_CAPACITY promises. Call once at start-up, before the first scene; later calls
  /// do nothing (until ResetForTests).
  static void Init();

  /// A pending promise without callbacks and with an id no earlier promise carried.
  static Ref<Promise> Create();
  static Ref<IPromise<>> Resolved();
  static Ref<IPromise<>> Rejected(Error exception);

  /// A promise that settles like the first input to settle; later outcomes are dropped silently. Inputs may be
  /// of any kind (values are dropped). An empty sequence stays pending for ever.
  template <class Range>
  static Ref<IPromise<>> Race(Range&& promises);
  static Ref<IPromise<>> Race(std::initializer_list<Ref<IPromise<>>> promises);

  /// A promise that resolves once every input has resolved and rejects with the first error. `progress` is
  /// called with (resolved inputs / inputs) at each resolution, also after a rejection. An empty sequence
  /// gives a resolved promise and no progress call. Values are dropped.
  template <class Range>
  static Ref<IPromise<>> All(Range&& promises, std::function<void(float)> progress = {});
  static Ref<IPromise<>> All(std::initializer_list<Ref<IPromise<>>> promises, std::function<void(float)> progress = {});

  void Resolve();
  /// Posts Resolve() to the main-thread queue, from any thread; also on the main thread it takes effect at the
  /// dispatcher's next processing.
  void ResolveOnMainThread();
  /// With `waitForMainThread` off the main thread, the rejection is posted to the main-thread queue first and
  /// the promise is not touched on the calling thread.
  void Reject(Error exception, bool waitForMainThread = false);
  /// Stores the value (not clamped) and calls the progress callbacks. Settling reports no progress of its own.
  void ReportProgress(float progress);

  void Done(std::function<void()> action) override;
  void Progress(std::function<void(float)> action) override;
  void Catch(std::function<void(const Error&)> action) override;
  void Always(std::function<void()> action) override;
  Ref<IPromise<>> Then(std::function<void()> onSuccess = {}, std::function<void(const Error&)> onError = {}) override;

  std::int32_t Id() const override { return id; }
  PromiseState CurrentState() const override { return state; }

  /// Free promises of this kind (diagnostics and tests).
  static std::size_t PooledCount();
  /// Promises of this kind alive now, pooled or held (diagnostics and tests).
  static std::size_t ConstructedCount();
  /// Empties every promise pool of the process and restarts ids at 0; Init may run again. Tests only.
  static void ResetForTests();

 private:
  friend class detail::PromisePool<Promise>;

  explicit Promise(std::int32_t newId);
  ~Promise() override = default;

  void AssignId(std::int32_t newId) { id = newId; }
  void OnLastRelease() noexcept override;
  /// Back to a fresh pending state; the id stays. Only the return to the pool calls it.
  void Dispose();

  // A settled promise never runs its lists again, so they are emptied once the settlement's walk ends (also when
  // a callback throws): the references the callbacks captured are released then, not when the promise is.
  struct ActionsRelease {
    Promise& promise;
    ~ActionsRelease() { promise.ClearActions(); }
  };
  void ClearActions() noexcept;

  std::int32_t id;
  std::vector<std::function<void()>> doneActions;
  std::vector<std::function<void(float)>> progressActions;
  std::vector<std::function<void(const Error&)>> failActions;
  PromiseState state = PromiseState::Pending;
  Error exception;
  float progress = 0.0f;
};

/// The producer's side of a promise with a result of type `T` (default-constructible and copyable), handed to
/// consumers as `IPromise<T>`. As the value-less kind, with its own pool per `T`.
template <class T>
class Promise final : public IPromise<T> {
 public:
  static constexpr std::int32_t POOL_CAPACITY = 8;
  static constexpr std::int32_t ACTIONS_CAPACITY = 2;

  static Ref<Promise> Create() { return Ref<Promise>(detail::PromisePool<Promise>::Instance().Take()); }

  static Ref<IPromise<T>> Resolved(T result) {
    Ref<Promise> promise = Create();
    promise->Resolve(std::move(result), false);
    return promise;
  }

  static Ref<IPromise<T>> Rejected(Error error) {
    Ref<Promise> promise = Create();
    promise->Reject(std::move(error), false);
    return promise;
  }

  /// A promise that settles like the first input to settle, with its value; later outcomes are dropped
  /// silently. An empty sequence stays pending for ever.
  template <class Range>
  static Ref<IPromise<T>> Race(Range&& promises);
  static Ref<IPromise<T>> Race(std::initializer_list<Ref<IPromise<T>>> promises) {
    return Race<std::initializer_list<Ref<IPromise<T>>>&>(promises);
  }

  /// With `waitForMainThread` off the main thread, posts the settlement to the main-thread queue and returns.
  void Resolve(T value, bool waitForMainThread = false) {
    if (waitForMainThread && !Dispatcher::IsOnMainThread()) {
      Ref<Promise> self(this);
      Dispatcher::RunOnMainThread(
          [self, value = std::move(value)]() mutable { self->Resolve(std::move(value), false); });
      return;
    }
    if (state != PromiseState::Pending) {
      engine::Log::Error("Trying to relolve promise with state: {0}", PromiseStateName(state));
      return;
    }
    Ref<Promise> keepAlive(this);
    const ActionsRelease release{*this};
    state = PromiseState::Resolved;
    result = std::move(value);
    for (std::size_t i = 0; i < doneActions.size(); ++i) {
      if (doneActions[i]) doneActions[i](result);
    }
  }

  void Reject(Error error, bool waitForMainThread = false) {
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

  void ReportProgress(float value) {
    if (state != PromiseState::Pending) {
      engine::Log::Error("Trying to report progress on promise with state {0}", PromiseStateName(state));
      return;
    }
    Ref<Promise> keepAlive(this);
    progress = value;
    // A progress callback may subscribe another one, which this report then reaches too; the list may
    // grow under the running callback, so each is called through a copy.
    for (std::size_t i = 0; i < progressActions.size(); ++i) {
      if (auto action = progressActions[i]) action(value);
    }
  }

  void Done(std::function<void(const T&)> action) override {
    if (!action) return;
    if (state == PromiseState::Pending)
      doneActions.push_back(std::move(action));
    else if (state == PromiseState::Resolved)
      action(result);
  }

  void Progress(std::function<void(float)> action) override {
    if (!action) return;
    if (state == PromiseState::Pending)
      progressActions.push_back(std::move(action));
    else if (state == PromiseState::Resolved)
      action(progress);
  }

  void Catch(std::function<void(const Error&)> action) override {
    if (!action) return;
    if (state == PromiseState::Pending)
      failActions.push_back(std::move(action));
    else if (state == PromiseState::Rejected)
      action(exception);
  }

  void Always(std::function<void(const T&)> action) override {
    if (!action) return;
    switch (state) {
      case PromiseState::Pending:
        failActions.push_back([action](const Error&) { action(T{}); });
        doneActions.push_back(std::move(action));
        break;
      case PromiseState::Resolved:
        action(result);
        break;
      case PromiseState::Rejected:
        action(T{});
        break;
    }
  }

  Ref<IPromise<>> Then(std::function<void(const T&)> onSuccess = {},
                       std::function<void(const Error&)> onError = {}) override {
    Ref<Promise<>> next = Promise<>::Create();
    Progress([next](float value) { next->ReportProgress(value); });
    Done([next, onSuccess = std::move(onSuccess)](const T& value) {
      if (onSuccess) onSuccess(value);
      next->Resolve();
    });
    Catch([next, onError = std::move(onError)](const Error& error) {
      if (onError) onError(error);
      next->Reject(error, false);
    });
    return next;
  }

  std::int32_t Id() const override { return id; }
  PromiseState CurrentState() const override { return state; }

  static std::size_t PooledCount() { return detail::PromisePool<Promise>::Instance().FreeCount(); }
  static std::size_t ConstructedCount() { return detail::PromisePool<Promise>::Instance().ConstructedCount(); }

 private:
  friend class detail::PromisePool<Promise>;

  explicit Promise(std::int32_t newId) : id(newId) {
    doneActions.reserve(ACTIONS_CAPACITY);
    progressActions.reserve(ACTIONS_CAPACITY);
    failActions.reserve(ACTIONS_CAPACITY);
  }
  ~Promise() override = default;

  void AssignId(std::int32_t newId) { id = newId; }

  // A settled promise never runs its lists again, so they are emptied once the settlement's walk ends (also when
  // a callback throws): the references the callbacks captured are released then, not when the promise is.
  struct ActionsRelease {
    Promise& promise;
    ~ActionsRelease() { promise.ClearActions(); }
  };

  void ClearActions() noexcept {
    doneActions.clear();
    progressActions.clear();
    failActions.clear();
  }

  void OnLastRelease() noexcept override {
    Dispose();
    detail::PromisePool<Promise>::Instance().Return(this);
  }

  void Dispose() {
    progress = 0.0f;
    ClearActions();
    state = PromiseState::Pending;
    exception = nullptr;
    result = T{};
  }

  std::int32_t id;
  std::vector<std::function<void(const T&)>> doneActions;
  std::vector<std::function<void(float)>> progressActions;
  std::vector<std::function<void(const Error&)>> failActions;
  PromiseState state = PromiseState::Pending;
  Error exception;
  T result{};
  float progress = 0.0f;
};

template <class Range>
Ref<IPromise<>> Promise<void>::Race(Range&& promises) {
  detail::RequireNoEmptyInput(promises);
  Ref<Promise> race = Create();
  const std::function<void()> success = [race] {
    if (race->state == PromiseState::Pending) race->Resolve();
  };
  const std::function<void(const Error&)> error = [race](const Error& e) {
    if (race->state == PromiseState::Pending) race->Reject(e, false);
  };
  for (auto&& input : promises) detail::SubscribeInput(*input, success, error);
  return race;
}

template <class Range>
Ref<IPromise<>> Promise<void>::All(Range&& promises, std::function<void(float)> progress) {
  detail::RequireNoEmptyInput(promises);
  const auto total = static_cast<std::int32_t>(std::ranges::distance(promises));
  if (total == 0) return Resolved();

  struct Gather {
    Ref<Promise> all;
    std::int32_t current = 0;
    std::int32_t total = 0;
    std::function<void(float)> progress;
  };
  auto gather = std::make_shared<Gather>(Gather{Create(), 0, total, std::move(progress)});
  const std::function<void()> success = [gather] {
    ++gather->current;
    if (gather->progress) gather->progress(static_cast<float>(gather->current) / static_cast<float>(gather->total));
    if (gather->current >= gather->total && gather->all->state == PromiseState::Pending) gather->all->Resolve();
  };
  const std::function<void(const Error&)> error = [gather](const Error& e) {
    if (gather->all->state == PromiseState::Pending) gather->all->Reject(e, false);
  };
  Ref<IPromise<>> all = gather->all;
  for (auto&& input : promises) detail::SubscribeInput(*input, success, error);
  return all;
}

template <class T>
template <class Range>
Ref<IPromise<T>> Promise<T>::Race(Range&& promises) {
  detail::RequireNoEmptyInput(promises);
  Ref<Promise> race = Create();
  const std::function<void(const T&)> success = [race](const T& value) {
    if (race->state == PromiseState::Pending) race->Resolve(value, false);
  };
  const std::function<void(const Error&)> error = [race](const Error& e) {
    if (race->state == PromiseState::Pending) race->Reject(e, false);
  };
  for (auto&& input : promises) input->Then(success, {})->Catch(error);
  return race;
}
}  // namespace Corvane::Core
