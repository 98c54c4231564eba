#pragma once

#include <cstdint>

namespace engine {
/// Identifies one subscription to an Event. Ids are unique within the process; 0 is "no subscription".
struct EventToken {
  std::uint64_t id = 0;

  explicit operator bool() const { return id != 0; }
  friend bool operator==(EventToken, EventToken) = default;
};

namespace detail {
/// The part of an event's handler list a ScopedSubscription needs: removal by token.
class EventListBase {
 public:
  virtual ~EventListBase() = default;
  virtual bool Remove(EventToken token) = 0;
};

std::uint64_t NextEventTokenId();
}  // namespace detail
}  // namespace engine
