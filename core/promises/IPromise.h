#pragma once

#include "core/memory/Ref.h"
#include "core/promises/Error.h"
#include "core/promises/IBasePromise.h"
#include "core/promises/PromiseCallback.h"

namespace Corvane::Core {
template <class T = void>
class IPromise;

/// The consumer's side of a value-less promise: subscriptions only; the producer keeps the `Promise<>`.
/// Callbacks run synchronously on the settling thread, in the order they were subscribed. On a settled promise a
/// matching subscription runs at once (inside the call) and a non-matching one is ignored; empty callbacks are
/// ignored. A callback's exception propagates to whoever made the call that ran it, and the rest of its list does
/// not run. Callbacks are `PromiseCallback`s: any callable converts, and small captures cost no allocation.
template <>
class IPromise<void> : public IBasePromise {
 public:
  /// Runs `action` when the promise resolves.
  virtual void Done(PromiseCallback<void()> action) = 0;
  /// Runs `action` with each reported progress value; on a resolved promise once, with the last value (0 if
  /// none was reported).
  virtual void Progress(PromiseCallback<void(float)> action) = 0;
  /// Runs `action` with the error when the promise rejects.
  virtual void Catch(PromiseCallback<void(const Error&)> action) = 0;
  /// Runs `action` when the promise settles either way.
  virtual void Always(PromiseCallback<void()> action) = 0;
  /// A new promise that resolves after `onSuccess` has returned, or rejects with the same error after `onError`;
  /// progress is passed on to it.
  virtual Ref<IPromise<>> Then(PromiseCallback<void()> onSuccess = {},
                               PromiseCallback<void(const Error&)> onError = {}) = 0;
};

/// The consumer's side of a promise with a result of type `T`. As the value-less kind; `Always` passes the
/// result, or `T{}` after a rejection. `Then` returns a value-less promise: the value does not travel down a chain.
template <class T>
class IPromise : public IBasePromise {
 public:
  virtual void Done(PromiseCallback<void(const T&)> action) = 0;
  virtual void Progress(PromiseCallback<void(float)> action) = 0;
  virtual void Catch(PromiseCallback<void(const Error&)> action) = 0;
  virtual void Always(PromiseCallback<void(const T&)> action) = 0;
  virtual Ref<IPromise<>> Then(PromiseCallback<void(const T&)> onSuccess = {},
                               PromiseCallback<void(const Error&)> onError = {}) = 0;
};
}  // namespace Corvane::Core
