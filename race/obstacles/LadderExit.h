#pragma once

#include "engine/core/Behaviour.h"

/// A volume at a ladder's top in which a climbing racer leaves the ladder.
class LadderExit : public engine::Behaviour {
  ENGINE_TYPE(LadderExit)
};
