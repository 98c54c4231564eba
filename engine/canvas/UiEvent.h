#pragma once

#include <functional>
#include <vector>

#include "engine/canvas/PersistentCall.h"
#include "engine/events/Event.h"

namespace engine {

/// A widget's event with two listener lists: the persistent calls bound by a template, and the listeners added by
/// code. Invoke runs the persistent calls first (each contained; their arguments come from the binding), then the
/// code-added ones. RemoveAllListeners clears only the code-added list.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  EventToken AddListener(Listener listener) { return listeners_.Subscribe(std::move(listener)); }
  /// A listener that RemoveListener(key) finds again ("remove the same handler").
  EventToken AddListener(const void* key, Listener listener) { return listeners_.Subscribe(key, std::move(listener)); }
  bool RemoveListener(EventToken token) { return listeners_.Unsubscribe(token); }
  bool RemoveListener(const void* key) { return listeners_.Unsubscribe(key); }
  void RemoveAllListeners() { listeners_.Clear(); }
  std::size_t ListenerCount() const { return listeners_.HandlerCount(); }

  std::vector<PersistentCall>& PersistentCalls() { return persistent_; }
  const std::vector<PersistentCall>& PersistentCalls() const { return persistent_; }
  void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }

  void Invoke(Args... args) {
    const std::vector<PersistentCall> calls = persistent_;  // a call may rebind the list
    for (const PersistentCall& call : calls) call.Invoke();
    listeners_.Raise(args...);
  }

 private:
  std::vector<PersistentCall> persistent_;
  Event<Args...> listeners_;
};

}  // namespace engine
