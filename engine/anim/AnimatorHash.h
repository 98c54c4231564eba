#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

namespace detail {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

inline constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace detail

/// The hash animators use for state, parameter and tag names: the CRC-32 of the text's bytes, as a signed int.
struct AnimatorHash {
  static constexpr int Of(std::string_view text) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : text) crc = detail::kCrcTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
  }
};

/// A parameter name with its hash worked out once: a `constexpr` one at the call site spares the per-call hashing of
/// code that sets parameters every frame. Warnings still name the parameter.
struct AnimatorName {
  constexpr explicit AnimatorName(std::string_view name) : text(name), hash(AnimatorHash::Of(name)) {}
  std::string_view text;
  int hash;
};

}  // namespace engine
