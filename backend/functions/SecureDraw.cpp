#include "backend/functions/SecureDraw.h"

#include <openssl/rand.h>

#include <limits>
#include <stdexcept>

namespace backend {

std::uint64_t SecureUniform(std::uint64_t bound) {
  if (bound == 0) throw std::invalid_argument("a draw needs at least one outcome");
  // Values at or above the largest multiple of `bound` would favour the low outcomes: draw again.
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t limit = kMax - (kMax % bound + 1) % bound;
  for (;;) {
    std::uint64_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) {
      throw std::runtime_error("the secure random generator failed");
    }
    if (value <= limit) return value % bound;
  }
}

}  // namespace backend
