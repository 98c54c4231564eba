/*
 * Forwards each frame's unscaled time to tick, if one is set.
 */
#include "packages/ad_network/SimulatedAdDriver.h"

#include "engine/core/Time.h"

namespace packages::ad_network {
void SimulatedAdDriver::Update() {
  if (tick) tick(engine::Time::UnscaledDeltaTime());
}
}  // namespace packages::ad_network
