#pragma once

#include "engine/core/Behaviour.h"

#include <functional>
#include <utility>

namespace Corvane::Core {
/// Runs actions on the engine's main thread for code on any thread, and tells whether the caller is on it.
/// The component lives on a persistent scene object "Dispatcher" made by `Initialize` at start-up; each frame its
/// update runs, in posting order, every action posted since the previous frame.
///
/// The main thread is the one that ran the first processing; until then, and whenever the component is gone, no
/// thread counts as the main thread.
class Dispatcher final : public engine::Behaviour {
  ENGINE_TYPE(Dispatcher)

 public:
  Dispatcher() = default;
  ~Dispatcher() override;

  /// True on the main thread while the dispatcher's component exists and has processed once. Any thread.
  static bool IsOnMainThread();

  /// Queues `action` for the next processing; never runs it at once, not even on the main thread. Any thread.
  static void RunOnMainThread(std::function<void()> action);

  /// Runs `action` on a worker thread of a small process-wide pool. An exception it throws is logged.
  static void RunAsync(std::function<void()> action);

  /// As RunAsync, handing `state` to the action.
  template <class State>
  static void RunAsync(std::function<void(State)> action, State state) {
    RunAsync([action = std::move(action), state = std::move(state)]() mutable { action(std::move(state)); });
  }

  /// Creates the persistent "Dispatcher" object with its component, unless a live one exists. Start-up only,
  /// on the main thread, with an engine running.
  static void Initialize();

  /// Runs the batch posted since the last processing, outside the lock. An action that throws is logged and the
  /// rest of the batch still runs, so that no settlement posted by another thread is lost; no action runs twice.
  /// An idle call reads one atomic flag. The component calls it every frame; main thread only.
  static void Process();

  /// Forgets the main thread, the component and every queued action. Tests only.
  static void ResetForTests();

  void Update() override;
  void OnDestroy() override;
};
}  // namespace Corvane::Core
