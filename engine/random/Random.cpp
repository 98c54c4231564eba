/*
 * Keeps a non-owning pointer to the shared random service and falls back to a default while it is
 * null.
 */
#include "engine/random/Random.h"

namespace engine {
namespace {
RandomService* current = nullptr;

RandomService& ProcessDefault() {
  static RandomService service(0);
  return service;
}
}  // namespace

RandomService& Random::Current() { return current != nullptr ? *current : ProcessDefault(); }

void Random::SetCurrent(RandomService* service) { current = service; }
}  // namespace engine
