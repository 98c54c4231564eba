#pragma once

#include "race/pieces/PlatformBase.h"

/// A ladder: a racer inside its volume climbs it.
class LadderPlatform : public PlatformBase {
  ENGINE_TYPE(LadderPlatform)
};
