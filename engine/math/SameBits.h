#pragma once

#include <cstring>
#include <type_traits>

namespace engine {

/// Whether `a` and `b` hold the same bits: stricter than `==` (it tells -0 from 0), for skipping work only when the
/// skipped work would have given exactly what is already there. For types without padding, such as Vector3 and
/// Quaternion.
template <class T>
requires std::is_trivially_copyable_v<T>
bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

}  // namespace engine
