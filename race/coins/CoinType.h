#pragma once

#include <cstdint>

/// The look of a coin; every coin is worth one gold.
enum class CoinType : std::int32_t { type1 = 0, type2 = 1, type3 = 2 };
