#pragma once

#include "engine/core/Behaviour.h"

#include <functional>

namespace packages::ad_network {
/// Ticks the simulated ad network once per frame from the engine's Update, so that its notifications come on the
/// main thread. It lives on a persistent object of its own and ends with the engine.
class SimulatedAdDriver : public engine::Behaviour {
  ENGINE_TYPE(SimulatedAdDriver)

 public:
  /// Called with this frame's real elapsed seconds.
  std::function<void(float)> tick;

  void Update() override;
};
}  // namespace packages::ad_network
