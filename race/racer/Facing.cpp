#include "race/racer/Facing.h"

#include <array>
#include <bit>
#include <cstdint>

#include "engine/core/Transform.h"

namespace {

bool SameBits(const engine::Quaternion& a, const engine::Quaternion& b) {
  using Bits = std::array<std::uint32_t, 4>;
  return std::bit_cast<Bits>(std::array<float, 4>{a.x, a.y, a.z, a.w}) ==
         std::bit_cast<Bits>(std::array<float, 4>{b.x, b.y, b.z, b.w});
}

}  // namespace

bool Facing::TurnTo(engine::Transform& transform, const engine::Quaternion& rotation) {
  // The same arithmetic as Transform::SetRotation, so a skipped turn is exactly the turn that would have been made.
  const engine::Transform* parent = transform.Parent();
  const engine::Quaternion local = parent ? engine::Quaternion::Inverse(parent->Rotation()) * rotation : rotation;
  if (SameBits(local, transform.LocalRotation())) return false;
  transform.SetLocalRotation(local);
  return true;
}
