#pragma once

#include "race/pieces/PlatformBase.h"

/// A pole: a racer entering its volume slides down it.
class PolePlatform : public PlatformBase {
  ENGINE_TYPE(PolePlatform)
};
