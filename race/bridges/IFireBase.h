#pragma once

#include "race/flow/GameMode.h"

/// The analytics bridge's level events.
class IFireBase {
 public:
  virtual ~IFireBase() = default;

  /// Logs "WinLevel" / "LoseLevel" once the analytics service is ready; nothing before.
  virtual void WinLevel(int level, GameMode mode) = 0;
  virtual void LoseLevel(int level, GameMode mode) = 0;
};
