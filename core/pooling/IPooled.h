#pragma once

#include <cstdint>

namespace Corvane::Core::Pooling {
class IPool;

/// An item a pool hands out and takes back.
class IPooled {
 public:
  virtual ~IPooled() = default;

  /// Tells the item its pool (null once the pool is gone).
  virtual void Init(IPool* pool) = 0;
  /// The item is being taken.
  virtual void TakeFromPool() = 0;
  /// The item goes back to its pool.
  virtual void ReturnToPool() = 0;
  /// A hint for code that sizes a pool; no pool reads it.
  virtual std::int32_t InitialPoolCapacity() const = 0;
  /// True while the item is taken.
  virtual bool Active() const = 0;
  /// Releases the item for good; its pool destroys it afterwards.
  virtual void Dispose() = 0;
};
}  // namespace Corvane::Core::Pooling
