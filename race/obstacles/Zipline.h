#pragma once

#include "race/pieces/PlatformBase.h"

/// A zipline: a racer inside its volume rides it.
class Zipline : public PlatformBase {
  ENGINE_TYPE(Zipline)
};
