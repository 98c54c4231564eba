#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <variant>

#include "engine/core/Ticks.h"

namespace engine {

class Behaviour;

/// Identifies one started routine; 0 is "none". Awaiting a handle waits until that routine has ended.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;

  bool await_ready() const noexcept;
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> waiter) const noexcept;
  void await_resume() const noexcept {}
};

namespace detail {
struct WaitNone {};
struct WaitNextFrame {
  std::int64_t frame;
};
struct WaitScaled {
  Ticks until;
  std::int64_t frame;
};
struct WaitUnscaled {
  Ticks until;
  std::int64_t frame;
};
struct WaitEndOfFrame {};
struct WaitFixedStep {};
struct WaitCondition {
  std::function<bool()> resumeWhen;
};
struct WaitRoutine {
  std::uint64_t id;
};
using Wait = std::variant<WaitNone, WaitNextFrame, WaitScaled, WaitUnscaled, WaitEndOfFrame, WaitFixedStep,
                          WaitCondition, WaitRoutine>;

std::int64_t CurrentFrame();
Ticks CurrentScaledTicks();
Ticks CurrentUnscaledTicks();
bool IsRoutineRunning(std::uint64_t id);
}  // namespace detail

/// The return type of a routine: a C++20 coroutine that waits with `co_await` on the wait kinds below and ends with
/// `co_return` (or by falling off its end). Start it with `Behaviour::StartCoroutine`.
class Routine {
 public:
  struct promise_type {
    detail::Wait wait;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    std::exception_ptr error;
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine frame over to the scheduler.
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

/// Resumes in the next frame, after Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().wait = detail::WaitNextFrame{detail::CurrentFrame()};
  }
  void await_resume() const noexcept {}
};

/// Resumes in the first frame whose scaled time has reached now + seconds (never the frame it was started in).
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().wait =
        detail::WaitScaled{detail::CurrentScaledTicks() + SecondsToTicks(seconds), detail::CurrentFrame()};
  }
  void await_resume() const noexcept {}
};

/// As WaitForSeconds, on the unscaled clock: runs on while the time scale is 0.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().wait =
        detail::WaitUnscaled{detail::CurrentUnscaledTicks() + SecondsToTicks(seconds), detail::CurrentFrame()};
  }
  void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame, after rendering.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().wait = detail::WaitEndOfFrame{};
  }
  void await_resume() const noexcept {}
};

/// Resumes after the physics of the next fixed step.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().wait = detail::WaitFixedStep{};
  }
  void await_resume() const noexcept {}
};

/// Goes on at once when the condition already holds; otherwise checks it once per frame, after Update.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    h.promise().wait = detail::WaitCondition{std::move(condition)};
  }
  void await_resume() const noexcept {}
};

/// Goes on at once when the condition is already false; otherwise checks it once per frame, after Update.
struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const { return !condition(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    h.promise().wait = detail::WaitCondition{[c = std::move(condition)] { return !c(); }};
  }
  void await_resume() const noexcept {}
};

inline bool RoutineHandle::await_ready() const noexcept { return !detail::IsRoutineRunning(id); }

template <class Promise>
void RoutineHandle::await_suspend(std::coroutine_handle<Promise> waiter) const noexcept {
  waiter.promise().wait = detail::WaitRoutine{id};
}

}  // namespace engine
