#pragma once

#include "core/dispatcher/Dispatcher.h"
#include "core/memory/Ref.h"
#include "core/promises/Error.h"
#include "core/promises/IPromise.h"
#include "core/promises/PromisePool.h"
#include "engine/diagnostics/Log.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <type_traits>
#include <utility>
#include <vector>

namespace Corvane::Core {
template <class T = void>
class Promise;

namespace detail {
/// The callback a resolution runs, and what the promise keeps of it: the value, or nothing for the value-less kind.
template <class T>
struct PromiseResult {
  using DoneAction = PromiseCallback<void(const T&)>;
  using Stored = T;
};
template <>
struct PromiseResult<void> {
  using DoneAction = PromiseCallback<void()>;
  struct Stored {};
};

/// What both kinds of pooled promise share: the callback lists, the state, the settling walks, the subscriptions and
/// the return to the pool. `T` is the result (void for none), `Self` the concrete kind, whose pool holds it.
template <class T, class Self>
class PromiseCore : public IPromise<T> {
 public:
  using DoneAction = typename PromiseResult<T>::DoneAction;
  using ProgressAction = PromiseCallback<void(float)>;
  using FailAction = PromiseCallback<void(const Error&)>;

  /// The number of promises made at start-up, and the initial room of a typed pool.
  static constexpr std::int32_t POOL_CAPACITY = 8;
  /// The initial room of each callback list.
  static constexpr std::int32_t ACTIONS_CAPACITY = 2;

  /// A pending promise without callbacks and with an id no earlier promise carried.
  static Ref<Self> Create() { return Ref<Self>(PromisePool<Self>::Instance().Take()); }

  /// With `waitForMainThread` off the main thread, the rejection is posted to the main-thread queue first and
  /// the promise is not touched on the calling thread.
  void Reject(Error error, bool waitForMainThread = false) {
    // The hop comes first: the state is main-thread data and is not read here from another thread.
    if (waitForMainThread && !Dispatcher::IsOnMainThread()) {
      Ref<Self> self(static_cast<Self*>(this));
      Dispatcher::RunOnMainThread([self, error = std::move(error)] { self->Reject(error, false); });
      return;
    }
    if (state != PromiseState::Pending) {
      engine::Log::Error("Trying to reject promise with state: {0}", PromiseStateName(state));
      return;
    }
    Settle(PromiseState::Rejected, [&] {
      exception = std::move(error);
      for (std::size_t i = 0; i < failActions.size(); ++i) {
        const FailEntry& entry = failActions[i];
        if (entry.action)
          entry.action(exception);
        else if (entry.always != FailEntry::kNone)
          CallWithDefault(doneActions[entry.always]);
      }
    });
  }

  /// Stores the value (not clamped) and calls the progress callbacks. Settling reports no progress of its own.
  void ReportProgress(float value) {
    if (state != PromiseState::Pending) {
      if constexpr (std::is_void_v<T>)
        engine::Log::Error("Trying to report progress on promise with state: {0}", PromiseStateName(state));
      else
        engine::Log::Error("Trying to report progress on promise with state {0}", PromiseStateName(state));
      return;
    }
    Ref<Self> keepAlive(static_cast<Self*>(this));
    const ProgressWalk walk{*this};
    progress = value;
    // A progress callback may subscribe another one, which this report then reaches too (the list keeps its
    // entries in place as it grows), or settle the promise, which ends the report.
    for (std::size_t i = 0; i < progressActions.size() && state == PromiseState::Pending; ++i) {
      if (const ProgressAction& action = progressActions[i]) action(value);
    }
  }

  void Done(DoneAction action) override {
    if (!action) return;
    if (state == PromiseState::Pending)
      doneActions.push_back(std::move(action));
    else if (state == PromiseState::Resolved)
      CallDone(action);
  }

  void Progress(ProgressAction action) override {
    if (!action) return;
    if (state == PromiseState::Pending)
      progressActions.push_back(std::move(action));
    else if (state == PromiseState::Resolved)
      action(progress);
  }

  void Catch(FailAction action) override {
    if (!action) return;
    if (state == PromiseState::Pending)
      failActions.push_back(FailEntry{std::move(action)});
    else if (state == PromiseState::Rejected)
      action(exception);
  }

  /// After a rejection a typed action receives `T{}`.
  void Always(DoneAction action) override {
    if (!action) return;
    switch (state) {
      case PromiseState::Pending:
        // Kept once, in the done list; a rejection reaches it through its entry in the fail list.
        failActions.push_back(FailEntry{{}, doneActions.size()});
        doneActions.push_back(std::move(action));
        break;
      case PromiseState::Resolved:
        CallDone(action);
        break;
      case PromiseState::Rejected:
        CallWithDefault(action);
        break;
    }
  }

  Ref<IPromise<>> Then(DoneAction onSuccess = {}, FailAction onError = {}) override {
    // Spelled through `Self` so that the value-less kind is looked up when it is complete.
    using Next = std::conditional_t<std::is_void_v<T>, Self, Promise<>>;
    Ref<Next> next = Next::Create();
    Progress([next](float value) { next->ReportProgress(value); });
    // Each handler and the settling of `next` are adjacent entries of one list: a handler that throws stops its
    // list before `next` settles, as one callback doing both would.
    Done(std::move(onSuccess));
    Done([next](const auto&...) { next->Resolve(); });
    Catch(std::move(onError));
    Catch([next](const Error& error) { next->Reject(error, false); });
    return next;
  }

  std::int32_t Id() const override { return id; }
  PromiseState CurrentState() const override { return state; }

  /// Free promises of this kind (diagnostics and tests).
  static std::size_t PooledCount() { return PromisePool<Self>::Instance().FreeCount(); }
  /// Promises of this kind alive now, pooled or held (diagnostics and tests).
  static std::size_t ConstructedCount() { return PromisePool<Self>::Instance().ConstructedCount(); }

 protected:
  explicit PromiseCore(std::int32_t newId) : id(newId) {
    doneActions.reserve(ACTIONS_CAPACITY);
    failActions.reserve(ACTIONS_CAPACITY);
  }
  ~PromiseCore() override = default;

  /// Resolves with `value` (nothing for the value-less kind) and runs the done list; on a settled promise it
  /// only logs.
  template <class... Value>
  void ResolveNow(Value&&... value) {
    if (state != PromiseState::Pending) {
      engine::Log::Error("Trying to relolve promise with state: {0}", PromiseStateName(state));
      return;
    }
    Settle(PromiseState::Resolved, [&] {
      if constexpr (!std::is_void_v<T>) result = T(std::forward<Value>(value)...);
      for (std::size_t i = 0; i < doneActions.size(); ++i) {
        if (doneActions[i]) CallDone(doneActions[i]);
      }
    });
  }

 private:
  friend class PromisePool<Self>;

  // A settled promise never runs its lists again, so they are emptied once the settlement's walk ends (also when
  // a callback throws): the references the callbacks captured are released then, not when the promise is.
  struct ActionsRelease {
    PromiseCore& promise;
    ~ActionsRelease() { promise.ClearActions(); }
  };

  // A progress callback may settle its promise: the progress list then outlives the settlement until the report
  // that runs the callback ends.
  struct ProgressWalk {
    explicit ProgressWalk(PromiseCore& walked) noexcept : promise(walked) { ++promise.progressWalks; }
    ProgressWalk(const ProgressWalk&) = delete;
    ProgressWalk& operator=(const ProgressWalk&) = delete;
    ~ProgressWalk() {
      if (--promise.progressWalks == 0 && promise.state != PromiseState::Pending) promise.progressActions.clear();
    }
    PromiseCore& promise;
  };

  /// An entry of the fail list: a `Catch` callback, or the place of an `Always` callback in the done list.
  struct FailEntry {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    FailAction action;
    std::size_t always = kNone;
  };

  /// Moves to `settled` and runs `walk` (which stores the outcome and calls its list), keeping the promise alive
  /// through the walk and emptying the lists after it.
  template <class Walk>
  void Settle(PromiseState settled, Walk&& walk) {
    Ref<Self> keepAlive(static_cast<Self*>(this));
    const ActionsRelease release{*this};
    state = settled;
    walk();
  }

  void CallDone(const DoneAction& action) const {
    if constexpr (std::is_void_v<T>)
      action();
    else
      action(result);
  }
  static void CallWithDefault(const DoneAction& action) {
    if constexpr (std::is_void_v<T>)
      action();
    else
      action(T{});
  }

  void AssignId(std::int32_t newId) { id = newId; }

  void ClearActions() noexcept {
    doneActions.clear();
    if (progressWalks == 0) progressActions.clear();
    failActions.clear();
  }

  void OnLastRelease() noexcept override {
    Dispose();
    PromisePool<Self>::Instance().Return(static_cast<Self*>(this));
  }

  /// Back to a fresh pending state; the id stays. Only the return to the pool calls it.
  void Dispose() {
    progress = 0.0f;
    ClearActions();
    state = PromiseState::Pending;
    if (exception) exception = nullptr;
    if constexpr (!std::is_void_v<T>) result = T{};
  }

  std::int32_t id;
  std::vector<DoneAction> doneActions;
  /// A deque: a progress callback runs in place while the list may grow under it.
  std::deque<ProgressAction> progressActions;
  std::vector<FailEntry> failActions;
  PromiseState state = PromiseState::Pending;
  Error exception;
  [[no_unique_address]] typename PromiseResult<T>::Stored result{};
  float progress = 0.0f;
  /// Progress reports running now (nested when a callback reports again).
  std::int32_t progressWalks = 0;
};
}  // namespace detail
}  // namespace Corvane::Core
