#pragma once

#include "race/pieces/PlatformBase.h"

/// An air-boots pad: a racer entering its volume hovers on it.
class AirBootsPlatform : public PlatformBase {
  ENGINE_TYPE(AirBootsPlatform)
};
