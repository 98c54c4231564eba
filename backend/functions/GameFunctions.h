#pragma once

#include <cstddef>
#include <cstdint>

#include "backend/functions/LotteryFunctions.h"
#include "backend/functions/ProgressFunctions.h"
#include "backend/service/FunctionRegistry.h"

namespace backend {

/// Tunables of the game's server functions.
struct GameFunctionSettings {
  /// The most "SpendQuibs" takes in one call.
  std::int64_t maxSpendQuibs = 100000;
  /// The longest install referrer a report stores, in bytes; a longer one is cut.
  std::size_t maxReferrerBytes = 1024;
  /// The quest and achievement functions.
  ProgressFunctionSettings progress;
  /// The instant lotteries, the daily raffle and the slot machine.
  LotteryFunctionSettings lotteries;
};

/// The game's server functions, as the server program and the embedded server serve them. Each game feature adds
/// its functions here.
FunctionRegistry GameFunctions(const GameFunctionSettings& settings = {});

}  // namespace backend
