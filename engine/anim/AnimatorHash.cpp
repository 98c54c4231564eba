/*
 * Computes the CRC-32 of a name one byte at a time, using a table built at compile time.
 */
#include "engine/anim/AnimatorHash.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    // Eight steps, one per bit, lowest bit first.
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

int AnimatorHash::Of(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : text) crc = kTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
  // A checksum with its top bit set comes out negative.
  return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

}  // namespace engine
