/*
 * Updates the taken mark first, so the pool and the hooks see the item's new state.
 */
#include "core/pooling/BasePooled.h"

namespace Corvane::Core::Pooling {
void BasePooled::TakeFromPool() {
  active = true;
  OnTakenFromPool();
}

void BasePooled::ReturnToPool() {
  active = false;
  if (pool != nullptr) pool->Return(this);
  OnReturnedToPool();
}
}  // namespace Corvane::Core::Pooling
