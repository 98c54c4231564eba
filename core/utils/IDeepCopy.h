#pragma once

#include <memory>

namespace Corvane::Core {
/// An item that can make an independent copy of itself.
template <class T>
class IDeepCopy {
 public:
  virtual ~IDeepCopy() = default;
  virtual std::shared_ptr<T> DeepCopy() const = 0;
};
}  // namespace Corvane::Core
