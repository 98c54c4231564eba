#pragma once

#include "core/events/HandlerList.h"

namespace Corvane::Core {
/// A handler told the new value.
template <class T>
using ValueHanlder = std::function<void(const T& value)>;

/// A handler told the old and the new value.
template <class T>
using ValueDeltaHadnler = std::function<void(const T& oldValue, const T& newValue)>;

/// The reader's side of an observable value: read it and follow its changes. Only the owner, which keeps the
/// `StatefulEvent<T>`, sets it.
template <class T>
class IStatefulEvent {
 public:
  virtual ~IStatefulEvent() = default;

  /// Raised with the new value on every set, also when it equals the old one.
  virtual HandlerList<const T&>& OnValueChanged() = 0;
  /// Raised with (old, new) after every OnValueChanged handler has returned.
  virtual HandlerList<const T&, const T&>& OnValueChangedDelta() = 0;
  virtual T Value() const = 0;
};
}  // namespace Corvane::Core
