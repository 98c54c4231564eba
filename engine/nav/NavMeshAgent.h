#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

/// A probe on a navigation mesh: it is placed (warped) at a point, tells whether it stands on the mesh, and asks for
/// paths to destinations. It does not walk. A destination request is answered at the agent's next Update (the
/// frame after the request): until then the path is pending.
///
/// The mesh is the one given with `SetNavMesh`, or else that of the first active `NavMeshSurface` holding one.
class NavMeshAgent : public Behaviour {
  ENGINE_TYPE(NavMeshAgent)

  void SetNavMesh(std::shared_ptr<const NavMesh> mesh);

  /// Puts the agent at the mesh point nearest to `position` (within `SampleDistance()` in the plane) and moves its
  /// object there. False, leaving the agent off the mesh and the object where it was, when there is no such point.
  /// Any path is dropped.
  bool Warp(const Vector3& position);
  /// Placed by a successful warp on a mesh that still exists.
  bool IsOnNavMesh() const;
  /// The point the last successful warp put the agent on.
  Vector3 NextPosition() const { return position_; }

  /// Asks for a path from the agent to `target`. Refused (false) when the agent is not on the mesh, not active and
  /// enabled, or `target` lies off the mesh (beyond the mesh's sample distance); otherwise the earlier path is
  /// dropped and the new one is pending until the next Update.
  bool SetDestination(const Vector3& target);
  Vector3 Destination() const { return destination_; }
  bool PathPending() const { return pending_; }
  /// A path (complete or partial) was found and is kept.
  bool HasPath() const { return hasPath_; }
  const NavMeshPath& Path() const { return path_; }
  NavMeshPathStatus PathStatus() const { return path_.Status(); }
  /// The kept path's length; 0 without one.
  float RemainingDistance() const { return hasPath_ ? path_.Length() : 0.0f; }
  void ResetPath();
  /// Finds a path from the agent to `target` at once, without keeping it; false when there is none.
  bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

  /// How far from the mesh (in the plane) a warp may land and still be taken onto it.
  float SampleDistance() const { return sampleDistance_; }
  void SetSampleDistance(float distance) { sampleDistance_ = distance; }

  void Describe(FieldVisitor& visitor) override;
  void Update() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const NavMesh> FindMesh() const;

  std::shared_ptr<const NavMesh> assigned_;
  std::weak_ptr<const NavMesh> onMesh_;
  float sampleDistance_ = 2.0f;
  Vector3 position_ = Vector3::zero;
  Vector3 destination_ = Vector3::zero;
  bool pending_ = false;
  bool hasPath_ = false;
  NavMeshPath path_;
};

}  // namespace engine
