#pragma once

#include "engine/events/EventToken.h"
#include "engine/events/ScopedSubscription.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
/// A multicast event with handlers of signature void(Args...). Main thread only; no locking.
///
/// Raise calls the handlers in subscription order, walking the list as it stood when the raise began:
/// a handler subscribed during a raise is first called by the next raise, and a handler removed during a
/// raise is not called after its removal (also in nested raises).
///
/// An exception thrown by a handler leaves Raise at once and reaches the raiser; the handlers after it are
/// not called in that raise and the event stays usable. Callers that must not fail wrap the raise.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : list(std::make_shared<List>()) {}
  /// Destroying the event during its own raise is allowed: the handlers not yet called are skipped.
  ~Event() { list->RemoveAll(); }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  /// Adds a handler; an empty function adds nothing and returns an empty token.
  EventToken Subscribe(Handler handler) { return list->Add(nullptr, std::move(handler)); }

  /// Adds a handler under a key (usually the subscriber's address), for removal by key. Subscribing twice
  /// with one key adds the handler twice.
  EventToken Subscribe(const void* key, Handler handler) { return list->Add(key, std::move(handler)); }

  /// Adds a handler owned by the returned subscription.
  [[nodiscard]] ScopedSubscription SubscribeScoped(Handler handler) {
    EventToken token = Subscribe(std::move(handler));
    return ScopedSubscription(list, token);
  }

  /// Removes one subscription; false when it is no longer there.
  bool Unsubscribe(EventToken token) { return list->Remove(token); }

  /// Removes the most recent subscription made with this key, as removing "the same handler" does;
  /// false when the key has none.
  bool Unsubscribe(const void* key) { return list->RemoveLastWithKey(key); }

  void Raise(Args... args) {
    // Held so that a handler may destroy the event itself while it is being raised.
    const std::shared_ptr<List> keepAlive = list;
    List& handlers = *keepAlive;
    RaiseScope scope(handlers);
    const std::size_t count = handlers.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      Entry* entry = handlers.entries[i].get();
      if (entry->removed) continue;
      entry->handler(args...);
    }
  }

  /// Removes every subscription.
  void Clear() { list->RemoveAll(); }

  /// Number of live subscriptions.
  std::size_t HandlerCount() const { return list->liveCount; }

 private:
  struct Entry {
    EventToken token;
    const void* key = nullptr;
    Handler handler;
    bool removed = false;
  };

  // Entries are heap-allocated so that subscribing during a raise never moves the handler being called.
  // Removal during a raise only marks the entry; the list is compacted when the outermost raise ends.
  struct List final : detail::EventListBase {
    std::vector<std::unique_ptr<Entry>> entries;
    std::size_t liveCount = 0;
    int raiseDepth = 0;
    bool hasRemoved = false;

    EventToken Add(const void* key, Handler handler) {
      if (!handler) return {};
      auto entry = std::make_unique<Entry>();
      entry->token = EventToken{detail::NextEventTokenId()};
      entry->key = key;
      entry->handler = std::move(handler);
      EventToken token = entry->token;
      entries.push_back(std::move(entry));
      ++liveCount;
      return token;
    }

    bool Remove(EventToken token) override {
      if (!token) return false;
      for (auto& entry : entries) {
        if (entry->token == token && !entry->removed) {
          MarkRemoved(*entry);
          CompactIfIdle();
          return true;
        }
      }
      return false;
    }

    bool RemoveLastWithKey(const void* key) {
      for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if ((*it)->key == key && !(*it)->removed) {
          MarkRemoved(**it);
          CompactIfIdle();
          return true;
        }
      }
      return false;
    }

    void RemoveAll() {
      for (auto& entry : entries)
        if (!entry->removed) MarkRemoved(*entry);
      CompactIfIdle();
    }

    void MarkRemoved(Entry& entry) {
      entry.removed = true;
      --liveCount;
      hasRemoved = true;
    }

    void CompactIfIdle() {
      if (raiseDepth == 0 && hasRemoved) Compact();
    }

    void Compact() {
      std::erase_if(entries, [](const std::unique_ptr<Entry>& entry) { return entry->removed; });
      hasRemoved = false;
    }
  };

  struct RaiseScope {
    explicit RaiseScope(List& raised) : list(raised) { ++list.raiseDepth; }
    ~RaiseScope() {
      if (--list.raiseDepth == 0 && list.hasRemoved) list.Compact();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;
    List& list;
  };

  std::shared_ptr<List> list;
};
}  // namespace engine
