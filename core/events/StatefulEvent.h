#pragma once

#include "core/events/IStatefulEvent.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

namespace Corvane::Core {
namespace detail {
/// The hash an observable value adds its constant to: bool 1 or 0, integers up to 32 bits themselves,
/// 64-bit integers their two halves combined; other types their std::hash, cut to 32 bits.
template <class T>
std::uint32_t ValueHash(const T& value) {
  if constexpr (std::is_same_v<T, bool>)
    return value ? 1u : 0u;
  else if constexpr (std::is_enum_v<T>)
    return ValueHash(static_cast<std::underlying_type_t<T>>(value));
  else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4)
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
  else if constexpr (std::is_integral_v<T>) {
    const auto bits = static_cast<std::uint64_t>(value);
    return static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32);
  } else if constexpr (requires { std::hash<T>{}(value); })
    return static_cast<std::uint32_t>(std::hash<T>{}(value));
  else
    return 0u;
}

/// The text of a value: "True"/"False", decimal integers, the text itself, a `ToString()` member, anything
/// {fmt} can write; an empty pointer gives the empty text.
template <class T>
std::string ValueText(const T& value) {
  if constexpr (std::is_same_v<T, bool>)
    return value ? "True" : "False";
  else if constexpr (std::is_convertible_v<const T&, std::string>)
    return std::string(value);
  else if constexpr (requires { value.ToString(); })
    return std::string(value.ToString());
  else if constexpr (requires {
                       *value;
                       value == nullptr;
                     })
    return value == nullptr ? std::string() : ValueText(*value);
  else if constexpr (std::is_enum_v<T>)
    return fmt::format("{}", static_cast<std::underlying_type_t<T>>(value));
  else
    return fmt::format("{}", value);
}
}  // namespace detail

/// An observable value. `SetValue` stores the value and always notifies, first `OnValueChanged(new)` to the end,
/// then `OnValueChangedDelta(old, new)`, each handler in subscription order. A handler's exception propagates to
/// the caller of SetValue and ends the notification (the value is already stored). Handlers may be added and
/// removed from any thread; setting and raising belong to the owner's thread.
template <class T>
class StatefulEvent final : public IStatefulEvent<T> {
 public:
  /// Holds `defaultValue` without notifying anyone.
  explicit StatefulEvent(T defaultValue = T{}) : value(std::move(defaultValue)) {}

  StatefulEvent(const StatefulEvent&) = delete;
  StatefulEvent& operator=(const StatefulEvent&) = delete;

  T Value() const override { return value; }

  void SetValue(T newValue) {
    T old = std::exchange(value, std::move(newValue));
    // The handlers get this event's own copy of the new value, so a handler that sets the value again does
    // not change what the later handlers of this notification are told.
    const T current = value;
    onValueChanged.Raise(current);
    onValueChangedDelta.Raise(old, current);
  }

  void SetValueWithoutNotify(T newValue) { value = std::move(newValue); }

  HandlerList<const T&>& OnValueChanged() override { return onValueChanged.Subscribers(); }
  HandlerList<const T&, const T&>& OnValueChangedDelta() override { return onValueChangedDelta.Subscribers(); }

  /// True for an observable of the same value type holding an equal value.
  template <class U>
  bool Equals(const StatefulEvent<U>& other) const {
    if constexpr (std::is_same_v<T, U>)
      return value == other.value;
    else
      return false;
  }

  friend bool operator==(const StatefulEvent& a, const StatefulEvent& b) { return a.value == b.value; }

  /// The value's hash plus -1937169414, wrapping at 32 bits.
  std::int32_t GetHashCode() const {
    return static_cast<std::int32_t>(detail::ValueHash(value) + static_cast<std::uint32_t>(-1937169414));
  }

  std::string ToString() const { return detail::ValueText(value); }

 private:
  template <class U>
  friend class StatefulEvent;

  T value;
  EventSource<const T&> onValueChanged;
  EventSource<const T&, const T&> onValueChangedDelta;
};
}  // namespace Corvane::Core
