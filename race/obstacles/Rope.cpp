/*
 * Lets one segment answer for its whole rope: nearest-segment and preview queries go to the
 * assembly above it, while a push acts on the segment's own body.
 */
#include "race/obstacles/Rope.h"

#include "engine/physics/ForceMode.h"
#include "race/obstacles/RopeSpawn.h"
#include "race/racer/Controller.h"

using engine::Vector3;

void Rope::Awake() { rigid = GetComponent<engine::Rigidbody>(); }

RopeSpawn* Rope::RopeManager() {
  if (!ropeManager) ropeManager = GetComponentInParent<RopeSpawn>();
  return ropeManager.Get();
}

Rope* Rope::GetClosestRope(Controller& player) {
  RopeSpawn* manager = RopeManager();
  if (!manager) return this;
  return manager->GetClosestRopePart(player.GetTransform()->Position());
}

void Rope::AddForce(const Vector3& forceDirection) {
  engine::Rigidbody* body = rigid.Get();
  // Only the speed counts, not its direction: a segment swinging at 2 m/s against the push is left
  // alone too.
  if (!body || body->Velocity().Magnitude() > pushSpeedLimit) return;
  body->AddForce(forceDirection * pushForce, engine::ForceMode::Force);
}

Vector3 Rope::GetJumpPosition() {
  RopeSpawn* manager = RopeManager();
  if (!manager) return GetTransform()->Position();
  const Vector3 start = manager->GetStartPosition();
  return start + (manager->GetFinishPosition() - start) * jumpRange;
}
