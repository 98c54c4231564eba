#pragma once

#include "engine/events/EventToken.h"
#include "engine/events/ScopedSubscription.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Corvane::Core {
template <class... Args>
class EventSource;

/// The subscriber list of one notification of an observable value. Subscribing and unsubscribing replace the
/// whole list under a short lock, so they are safe from any thread and never lose each other; a raise takes the
/// same lock only to pick up the current list, and calls the handlers outside it.
/// A raise calls the list as it stood when the raise began: a handler added meanwhile is not called by it, and
/// a handler removed meanwhile still is. The same handler may be subscribed more than once and then runs once per
/// subscription. Only its owner, through an EventSource, raises it.
template <class... Args>
class HandlerList final : public engine::detail::EventListBase,
                          public std::enable_shared_from_this<HandlerList<Args...>> {
 public:
  using Handler = std::function<void(Args...)>;

  HandlerList() : entries(std::make_shared<const Entries>()) {}

  /// Appends a handler; an empty function adds nothing and returns an empty token.
  engine::EventToken Subscribe(Handler handler) { return Add(nullptr, std::move(handler)); }

  /// Appends a handler under a key (usually the subscriber's address) for removal by key: the key stands for
  /// "the same handler".
  engine::EventToken Subscribe(const void* key, Handler handler) { return Add(key, std::move(handler)); }

  /// Appends a handler owned by the returned subscription; it is removed when the subscription ends.
  [[nodiscard]] engine::ScopedSubscription SubscribeScoped(Handler handler) {
    engine::EventToken token = Subscribe(std::move(handler));
    return engine::ScopedSubscription(this->weak_from_this(), token);
  }

  /// Removes one subscription; false when it is not there.
  bool Unsubscribe(engine::EventToken token) {
    if (!token) return false;
    return RemoveWhere([token](const Entry& entry) { return entry.token == token; });
  }

  /// Removes the most recent subscription made with this key; false when the key has none.
  bool Unsubscribe(const void* key) {
    return RemoveWhere([key](const Entry& entry) { return entry.key == key; });
  }

  std::size_t HandlerCount() const { return Snapshot()->size(); }

  bool Remove(engine::EventToken token) override { return Unsubscribe(token); }

 private:
  friend class EventSource<Args...>;

  struct Entry {
    engine::EventToken token;
    const void* key = nullptr;
    Handler handler;
  };
  using Entries = std::vector<std::shared_ptr<const Entry>>;

  /// Calls every handler of the current list in order. A handler's exception stops the raise and propagates.
  void Raise(Args... args) const {
    const std::shared_ptr<const Entries> snapshot = Snapshot();
    for (const auto& entry : *snapshot) entry->handler(args...);
  }

  std::shared_ptr<const Entries> Snapshot() const {
    std::lock_guard guard(lock);
    return entries;
  }

  engine::EventToken Add(const void* key, Handler handler) {
    if (!handler) return {};
    auto entry = std::make_shared<const Entry>(
        Entry{engine::EventToken{engine::detail::NextEventTokenId()}, key, std::move(handler)});
    std::lock_guard guard(lock);
    auto next = std::make_shared<Entries>(*entries);
    next->push_back(entry);
    entries = std::move(next);
    return entry->token;
  }

  // Removes the last entry that matches.
  template <class Match>
  bool RemoveWhere(Match match) {
    std::shared_ptr<const Entries> replaced;
    {
      std::lock_guard guard(lock);
      auto found = entries->end();
      for (auto it = entries->begin(); it != entries->end(); ++it) {
        if (match(**it)) found = it;
      }
      if (found == entries->end()) return false;
      auto next = std::make_shared<Entries>();
      next->reserve(entries->size() - 1);
      for (auto it = entries->begin(); it != entries->end(); ++it) {
        if (it != found) next->push_back(*it);
      }
      // The old list (and a removed handler's captures) may go only once the lock is released.
      replaced = std::exchange(entries, std::move(next));
    }
    return true;
  }

  mutable std::mutex lock;
  std::shared_ptr<const Entries> entries;
};
}  // namespace Corvane::Core

namespace Corvane::Core {
/// An event its owner raises and others follow through `Subscribers()`, safe to subscribe to from any thread.
template <class... Args>
class EventSource {
 public:
  EventSource() : handlers(std::make_shared<HandlerList<Args...>>()) {}
  EventSource(const EventSource&) = delete;
  EventSource& operator=(const EventSource&) = delete;

  HandlerList<Args...>& Subscribers() { return *handlers; }
  const HandlerList<Args...>& Subscribers() const { return *handlers; }

  /// Calls the handlers of the list as it stands now, in order; a handler's exception propagates.
  void Raise(Args... args) const { handlers->Raise(args...); }

 private:
  std::shared_ptr<HandlerList<Args...>> handlers;
};
}  // namespace Corvane::Core
