#pragma once

#include <functional>

#include "engine/events/Event.h"
#include "race/flow/UserActionOnFinish.h"

/// The event raised with the player's finish-screen choice. Listeners are added and removed by their target (the
/// object and operation they stand for, as one key); `Invoke` calls them in the order they were added, and a listener
/// removed during an invoke is not called after its removal.
class SetPlayerActionEvent {
 public:
  using Listener = std::function<void(UserActionOnFinish)>;

  void AddListener(const void* target, Listener listener) { event_.Subscribe(target, std::move(listener)); }
  /// Removes the latest listener added with `target`; false when there is none.
  bool RemoveListener(const void* target) { return event_.Unsubscribe(target); }
  void RemoveAllListeners() { event_.Clear(); }
  void Invoke(UserActionOnFinish action) { event_.Raise(action); }
  std::size_t ListenerCount() const { return event_.HandlerCount(); }

 private:
  engine::Event<UserActionOnFinish> event_;
};
