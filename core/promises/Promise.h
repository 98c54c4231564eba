#pragma once

#include "core/dispatcher/Dispatcher.h"
#include "core/memory/Ref.h"
#include "core/promises/Error.h"
#include "core/promises/IPromise.h"
#include "core/promises/PromiseCore.h"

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
class Promise<void> final : public detail::PromiseCore<void, Promise<void>> {
 public:
  /// Makes the calling thread the pools' owner (the main thread), unless a promise was taken before, and fills the
  /// pool with POOL_CAPACITY promises. Call once at start-up on the main thread, before the first scene; later calls
  /// do nothing (until ResetForTests).
  static void Init();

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

  void Resolve() { ResolveNow(); }
  /// Posts Resolve() to the main-thread queue, from any thread; also on the main thread it takes effect at the
  /// dispatcher's next processing.
  void ResolveOnMainThread();

  /// Empties every promise pool of the process, forgets the owner thread and restarts ids at 0; Init may run
  /// again. Tests only, on the main thread.
  static void ResetForTests();

 private:
  friend class detail::PromisePool<Promise>;

  explicit Promise(std::int32_t newId) : PromiseCore(newId) {}
  ~Promise() override = default;
};

/// The producer's side of a promise with a result of type `T` (default-constructible and copyable), handed to
/// consumers as `IPromise<T>`. As the value-less kind, with its own pool per `T`.
template <class T>
class Promise final : public detail::PromiseCore<T, Promise<T>> {
  using Core = detail::PromiseCore<T, Promise<T>>;

 public:
  using Core::Create;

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
    this->ResolveNow(std::move(value));
  }

 private:
  friend class detail::PromisePool<Promise>;

  explicit Promise(std::int32_t newId) : Core(newId) {}
  ~Promise() override = default;
};

template <class Range>
Ref<IPromise<>> Promise<void>::Race(Range&& promises) {
  detail::RequireNoEmptyInput(promises);
  Ref<Promise> race = Create();
  const std::function<void()> success = [race] {
    if (race->CurrentState() == PromiseState::Pending) race->Resolve();
  };
  const std::function<void(const Error&)> error = [race](const Error& e) {
    if (race->CurrentState() == PromiseState::Pending) race->Reject(e, false);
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
    if (gather->current >= gather->total && gather->all->CurrentState() == PromiseState::Pending)
      gather->all->Resolve();
  };
  const std::function<void(const Error&)> error = [gather](const Error& e) {
    if (gather->all->CurrentState() == PromiseState::Pending) gather->all->Reject(e, false);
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
    if (race->CurrentState() == PromiseState::Pending) race->Resolve(value, false);
  };
  const std::function<void(const Error&)> error = [race](const Error& e) {
    if (race->CurrentState() == PromiseState::Pending) race->Reject(e, false);
  };
  for (auto&& input : promises) input->Then(success, {})->Catch(error);
  return race;
}
}  // namespace Corvane::Core
