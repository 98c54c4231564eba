/*
 * Builds a hanging rope from copies of one body. Start first works out the local top and length,
 * then spawns and joins the segments, hands them the template's rope data and lowers the drag near
 * the free end. The last two steps work on the list that spawning fills, so the order of the calls
 * matters. The nearest-segment query walks the same list.
 */
#include "race/obstacles/RopeSpawn.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/diagnostics/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/render/MeshRenderer.h"
#include "race/obstacles/Rope.h"

using engine::Vector3;

namespace {
constexpr const char* platformName = "rope_platform";
}

// Without a child of that name the rope's top lies one unit below the assembly's own origin.
Vector3 RopeSpawn::PlatformLocalPosition() const {
  const engine::Transform* platform = GetTransform()->Find(platformName);
  return platform ? platform->LocalPosition() : Vector3::zero;
}

void RopeSpawn::Start() {
  // The template is only hidden, not removed: its exit values are copied to the segments, and it
  // remains their parent rope.
  rope = GetComponentInChildren<Rope>(true);
  if (Rope* templateRope = rope.Get()) {
    if (auto* renderer = templateRope->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
  }
  // Into the race plane first, so the segments' frozen depth is 0 from the start.
  Vector3 position = GetTransform()->Position();
  position.z = 0.0f;
  GetTransform()->SetPosition(position);
  startPosition = PlatformLocalPosition() + Vector3(0.0f, -1.0f, 0.0f);
  // Both ends are compared as local positions, so the marker has to be a direct child of the
  // assembly. Without a marker the length is 0 and a single segment is built.
  const Vector3 finish = ropeFinishPosition ? ropeFinishPosition->LocalPosition() : startPosition;
  ropeDistance = Vector3::Distance(finish, startPosition) * 0.5f;
  Spawn();
  CreateRopeScrits();
  SetRopeDrags();
}

void RopeSpawn::Spawn() {
  engine::Rigidbody* source = segmentTemplate.Get();
  if (!source) {
    engine::Log::Error("rope '{}' has no segment template", GetGameObject()->Name());
    return;
  }
  const float segmentScale = source->GetTransform()->LocalScale().y;
  // Segments sit two scales apart, which is why `ropeDistance` is half the length. Ends 10 apart
  // give 5; with a scale of 0.5 that makes 11 segments spaced 1 apart, the last 10 below the
  // first.
  const int count = static_cast<int>(ropeDistance / segmentScale) + 1;
  rigids.clear();
  for (int index = 0; index < count; ++index) {
    engine::GameObject* copy = engine::Instantiate(source->GetGameObject(), GetTransform());
    copy->SetActive(true);
    // Laid straight down in local space; the finish marker affects the length but not the
    // direction.
    copy->GetTransform()->SetLocalPosition(startPosition -
                                           Vector3::up * (segmentScale * 2.0f * static_cast<float>(index)));
    auto* body = copy->GetComponent<engine::Rigidbody>();
    // Kinematic while the chain is put together, so that no segment falls before its joint is
    // connected.
    body->SetIsKinematic(true);
    body->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
    if (auto* joint = copy->GetComponent<engine::Joint>()) {
      if (index == 0) {
        joint->SetEnabled(false);  // the anchor hangs from nothing
      } else {
        // The back of the list is still the segment above, because this body is added only after
        // its joint is set.
        joint->SetConnectedBody(rigids.back().Get());
      }
    }
    rigids.emplace_back(body);
  }
  // The first segment stays kinematic and holds the rope up; the others are released once the
  // chain is complete.
  for (std::size_t index = 1; index < rigids.size(); ++index) rigids[index]->SetIsKinematic(false);
  if (rigids.size() > 1) {
    // Starts the rope swinging with a sideways push on its lowest segment that grows with length:
    // a `ropeDistance` of 5 gives 60. A lone segment is the fixed anchor and gets none.
    rigids.back()->AddForce(Vector3::right * ropeDistance * 12.0f, engine::ForceMode::Force);
  }
}

void RopeSpawn::CreateRopeScrits() {
  Rope* templateRope = rope.Get();
  if (!templateRope) return;
  // With its box off, the template leaves contacts to the segments.
  if (auto* box = templateRope->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  for (const auto& segment : rigids) {
    engine::Rigidbody* body = segment.Get();
    if (!body) continue;
    Rope* part = body->GetComponent<Rope>();
    // A segment that already carries a rope component keeps it, and its values are overwritten
    // below.
    if (!part) part = body->GetGameObject()->AddComponent<Rope>();
    part->SetExitForce(templateRope->GetExitForce());
    part->ropeMultiplier = templateRope->ropeMultiplier;
    part->exitDirection = templateRope->exitDirection;
    // The game honours the run-drive flag as the design-time preview does.
    part->disabledXVelocity = templateRope->disabledXVelocity;
    part->SetParentRope(templateRope);
  }
}

void RopeSpawn::SetRopeDrags() {
  const int count = static_cast<int>(rigids.size());
  int first = static_cast<int>(static_cast<float>(count) * 0.7f);
  // Limits the change to the last seven segments: 11 segments start at index 7, while 30 start at
  // 23 instead of about 21.
  if (static_cast<float>(count) * 0.3f > 7.0f) first = count - 7;
  for (int index = std::max(first, 0); index < count; ++index) {
    engine::Rigidbody* body = rigids[static_cast<std::size_t>(index)].Get();
    if (!body) continue;
    // The cut grows with the index and stops at 0: a drag of 1 becomes about 0.3 at index 7 and
    // 0.1 at index 9.
    body->SetDrag(std::max(0.0f, body->Drag() - 0.1f * static_cast<float>(index)));
  }
}

Rope* RopeSpawn::GetClosestRopePart(const Vector3& playerPosition) const {
  Rope* closest = nullptr;
  float best = 0.0f;
  for (const auto& segment : rigids) {
    engine::Rigidbody* body = segment.Get();
    Rope* part = body ? body->GetComponent<Rope>() : nullptr;
    if (!part) continue;
    const float distance = Vector3::Distance(body->GetTransform()->Position(), playerPosition);
    // The strict comparison lets the earlier, higher segment win a tie.
    if (!closest || distance < best) {
      closest = part;
      best = distance;
    }
  }
  return closest;
}

Vector3 RopeSpawn::GetStartPosition() const {
  return GetTransform()->TransformPoint(PlatformLocalPosition() + Vector3(0.0f, -1.0f, 0.0f));
}

Vector3 RopeSpawn::GetFinishPosition() const {
  // The fallback is the top as stored by Start, whereas GetStartPosition works it out afresh from
  // the child.
  return GetTransform()->TransformPoint(ropeFinishPosition ? ropeFinishPosition->LocalPosition() : startPosition);
}
