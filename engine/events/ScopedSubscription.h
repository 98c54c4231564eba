#pragma once

#include "engine/events/EventToken.h"

#include <memory>

namespace engine {
/// Owns one subscription and removes it when destroyed or reset. Safe when the event was cleared or
/// destroyed first (it then does nothing). Movable, not copyable.
class ScopedSubscription {
 public:
  ScopedSubscription() = default;
  ScopedSubscription(std::weak_ptr<detail::EventListBase> list, EventToken token);
  ~ScopedSubscription();

  ScopedSubscription(ScopedSubscription&& other) noexcept;
  ScopedSubscription& operator=(ScopedSubscription&& other) noexcept;
  ScopedSubscription(const ScopedSubscription&) = delete;
  ScopedSubscription& operator=(const ScopedSubscription&) = delete;

  /// Unsubscribes now; afterwards this holds nothing.
  void Reset();
  /// Gives up ownership without unsubscribing and returns the token.
  EventToken Release();

  EventToken Token() const { return token; }
  /// True while this holds a subscription (it may have been removed through the event meanwhile).
  explicit operator bool() const { return static_cast<bool>(token); }

 private:
  std::weak_ptr<detail::EventListBase> list;
  EventToken token;
};
}  // namespace engine
