#pragma once

#include <cstdint>
#include <functional>

namespace backend {

/// A source of uniform whole numbers in [0, bound) for bound ≥ 1; the lotteries draw every prize through one.
using DrawSource = std::function<std::uint64_t(std::uint64_t bound)>;

/// A uniform whole number in [0, bound) from the system's secure generator, without modulo bias. Throws
/// `std::runtime_error` when the generator fails and `std::invalid_argument` for a bound of 0.
std::uint64_t SecureUniform(std::uint64_t bound);

}  // namespace backend
