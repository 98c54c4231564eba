/*
 * Counts nested batches on the current engine; the count returning to zero triggers EndBatch.
 */
#include "engine/core/AwakeBatch.h"

#include "engine/core/Engine.h"

namespace engine {

AwakeBatch::AwakeBatch() { ++Engine::Current().batchDepth_; }

AwakeBatch::~AwakeBatch() {
  Engine& engine = Engine::Current();
  if (--engine.batchDepth_ == 0) engine.EndBatch();
}

}  // namespace engine
