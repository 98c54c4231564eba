#pragma once

#include "core/pooling/IPool.h"
#include "core/pooling/IPooled.h"

namespace Corvane::Core::Pooling {
/// Base of plain pooled items: tracks whether the item is taken and hands itself back to its pool.
class BasePooled : public IPooled {
 public:
  void Init(IPool* owner) override { pool = owner; }

  /// Marks the item taken, then calls OnTakenFromPool.
  void TakeFromPool() override;
  /// Clears the taken mark, returns the item to its pool (if it still has one), then calls OnReturnedToPool.
  void ReturnToPool() override;

  std::int32_t InitialPoolCapacity() const override { return 100; }
  bool Active() const override { return active; }

 protected:
  virtual void OnTakenFromPool() {}
  virtual void OnReturnedToPool() {}

  IPool* Pool() const { return pool; }

 private:
  bool active = false;
  IPool* pool = nullptr;
};
}  // namespace Corvane::Core::Pooling
