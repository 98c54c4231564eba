/*
 * Ties an event subscription to an object's lifetime: destruction, Reset and move assignment
 * remove the held one through a weak reference, which never keeps the event's list alive.
 */
#include "engine/events/ScopedSubscription.h"

#include <atomic>
#include <utility>

namespace engine {
namespace detail {
std::uint64_t NextEventTokenId() {
  // Starts at 1 because id 0 means no subscription; relaxed order suffices, as only uniqueness
  // matters.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

ScopedSubscription::ScopedSubscription(std::weak_ptr<detail::EventListBase> eventList, EventToken subscription)
    : list(std::move(eventList)), token(subscription) {}

ScopedSubscription::~ScopedSubscription() { Reset(); }

ScopedSubscription::ScopedSubscription(ScopedSubscription&& other) noexcept
    : list(std::move(other.list)), token(std::exchange(other.token, EventToken{})) {}

ScopedSubscription& ScopedSubscription::operator=(ScopedSubscription&& other) noexcept {
  if (this != &other) {
    // Must precede the overwrite, or the old handler would stay subscribed with no owner.
    Reset();
    list = std::move(other.list);
    token = std::exchange(other.token, EventToken{});
  }
  return *this;
}

void ScopedSubscription::Reset() {
  if (token) {
    if (auto alive = list.lock()) alive->Remove(token);
  }
  list.reset();
  token = {};
}

EventToken ScopedSubscription::Release() {
  list.reset();
  return std::exchange(token, EventToken{});
}
}  // namespace engine
