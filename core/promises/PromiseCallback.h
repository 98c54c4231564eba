#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Corvane::Core {
template <class Signature>
class PromiseCallback;

namespace detail {
template <class F>
inline constexpr bool isStdFunction = false;
template <class R, class... A>
inline constexpr bool isStdFunction<std::function<R(A...)>> = true;
}  // namespace detail

/// A move-only callable that a promise keeps for a subscription. Any callable a `std::function` of the same
/// signature takes converts to it (lambdas, function pointers, `std::function` objects); its result, if any, is
/// dropped. Captures of up to INLINE_SIZE bytes live inside the object, so that subscribing costs no allocation;
/// larger ones, or ones whose move may throw, go to the heap. An empty `std::function` or a null pointer gives an
/// empty callback.
///
/// It may be called any number of times; as with `std::function`, the target is called as a non-const lvalue and
/// its exceptions reach the caller. Calling an empty callback throws `std::bad_function_call`. The target is
/// destroyed exactly once: by the callback that holds it last, when that one is destroyed or assigned.
template <class... Args>
class PromiseCallback<void(Args...)> {
 public:
  /// Room for the captures the code base makes: a few references with a value or two beside them (a 48-byte
  /// capture), with the two function pointers it makes the callback one cache line.
  static constexpr std::size_t INLINE_SIZE = 48;

  PromiseCallback() noexcept = default;
  PromiseCallback(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor): as std::function

  template <class F, class Target = std::decay_t<F>>
  requires(!std::is_same_v<Target, PromiseCallback> && std::is_invocable_v<Target&, Args...> &&
           std::is_constructible_v<Target, F>)
      PromiseCallback(F&& target) {  // NOLINT(google-explicit-constructor): a callable converts as to std::function
    if constexpr (std::is_pointer_v<Target> || std::is_member_pointer_v<Target> || detail::isStdFunction<Target>) {
      if (!target) return;
    }
    if constexpr (StoredInline<Target>()) {
      ::new (static_cast<void*>(storage)) Target(std::forward<F>(target));
      invoke = &InvokeInline<Target>;
      manage = &ManageInline<Target>;
    } else {
      ::new (static_cast<void*>(storage)) Target*(new Target(std::forward<F>(target)));
      invoke = &InvokeOnHeap<Target>;
      manage = &ManageOnHeap<Target>;
    }
  }

  PromiseCallback(PromiseCallback&& other) noexcept { TakeFrom(other); }
  PromiseCallback& operator=(PromiseCallback&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  PromiseCallback(const PromiseCallback&) = delete;
  PromiseCallback& operator=(const PromiseCallback&) = delete;
  ~PromiseCallback() { Reset(); }

  explicit operator bool() const noexcept { return manage != nullptr; }

  void operator()(Args... args) const { invoke(storage, std::forward<Args>(args)...); }

  /// True when the target lives inside the object (tests and diagnostics).
  bool IsInline() const noexcept { return manage != nullptr && manage(Operation::IsInline, storage, nullptr); }

  /// Whether a callable of type `F` is kept without an allocation.
  template <class F>
  static constexpr bool StoredInline() {
    return sizeof(F) <= INLINE_SIZE && alignof(F) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<F>;
  }

 private:
  enum class Operation { Relocate, Destroy, IsInline };
  using Invoker = void (*)(void* storage, Args&&... args);
  /// Relocate moves the target from `storage` into `destination` and ends it in `storage`; Destroy ends it;
  /// IsInline answers.
  using Manager = bool (*)(Operation operation, void* storage, void* destination) noexcept;

  static void InvokeEmpty(void*, Args&&...) { throw std::bad_function_call(); }

  template <class F>
  static void InvokeInline(void* storage, Args&&... args) {
    std::invoke(*std::launder(static_cast<F*>(storage)), std::forward<Args>(args)...);
  }
  template <class F>
  static void InvokeOnHeap(void* storage, Args&&... args) {
    std::invoke(**std::launder(static_cast<F**>(storage)), std::forward<Args>(args)...);
  }

  template <class F>
  static bool ManageInline(Operation operation, void* storage, void* destination) noexcept {
    F* target = std::launder(static_cast<F*>(storage));
    switch (operation) {
      case Operation::Relocate:
        ::new (destination) F(std::move(*target));
        target->~F();
        break;
      case Operation::Destroy:
        target->~F();
        break;
      case Operation::IsInline:
        return true;
    }
    return false;
  }
  template <class F>
  static bool ManageOnHeap(Operation operation, void* storage, void* destination) noexcept {
    F** target = std::launder(static_cast<F**>(storage));
    switch (operation) {
      case Operation::Relocate:
        ::new (destination) F*(*target);
        break;
      case Operation::Destroy:
        delete *target;
        break;
      case Operation::IsInline:
        break;
    }
    return false;
  }

  void TakeFrom(PromiseCallback& other) noexcept {
    if (other.manage == nullptr) return;
    other.manage(Operation::Relocate, other.storage, storage);
    invoke = std::exchange(other.invoke, &InvokeEmpty);
    manage = std::exchange(other.manage, nullptr);
  }

  void Reset() noexcept {
    if (manage == nullptr) return;
    // Emptied before the target ends, so that a target whose destruction reaches this callback finds it empty.
    const Manager ending = std::exchange(manage, nullptr);
    invoke = &InvokeEmpty;
    ending(Operation::Destroy, storage, nullptr);
  }

  alignas(std::max_align_t) mutable unsigned char storage[INLINE_SIZE];
  Invoker invoke = &InvokeEmpty;
  Manager manage = nullptr;
};
}  // namespace Corvane::Core
