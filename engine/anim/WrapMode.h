#pragma once

namespace engine {

/// How a curve continues before its first key and after its last one. `Default`, `Once` and `ClampForever` all hold
/// the end key's value, like `Clamp`.
enum class WrapMode {
  Default = 0,
  Once = 1,
  Clamp = 1,
  Loop = 2,
  PingPong = 4,
  ClampForever = 8,
};

}  // namespace engine
