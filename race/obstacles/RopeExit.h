#pragma once

#include "engine/core/Behaviour.h"

/// A volume in which a racer on a rope lets go.
class RopeExit : public engine::Behaviour {
  ENGINE_TYPE(RopeExit)
};
