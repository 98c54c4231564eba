/*
 * Places an agent on a navigation mesh and keeps one requested path for it. Warp must succeed
 * first: it records the position and a weak reference to the mesh, which the later calls lock
 * before use. SetDestination only checks and stores a request, and the next Update computes the
 * path.
 */
#include "engine/nav/NavMeshAgent.h"

#include <utility>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void NavMeshAgent::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("sampleDistance", sampleDistance_);
}

// The agent is off the mesh afterwards, even if the same mesh is given again, until the next
// successful Warp.
void NavMeshAgent::SetNavMesh(std::shared_ptr<const NavMesh> mesh) {
  assigned_ = std::move(mesh);
  onMesh_.reset();
  ResetPath();
}

std::shared_ptr<const NavMesh> NavMeshAgent::FindMesh() const {
  if (assigned_) return assigned_;
  for (NavMeshSurface* surface : Engine::Current().FindObjectsOfType<NavMeshSurface>()) {
    if (surface->Mesh()) return surface->Mesh();
  }
  return nullptr;
}

bool NavMeshAgent::Warp(const Vector3& position) {
  ResetPath();
  onMesh_.reset();
  std::shared_ptr<const NavMesh> mesh = FindMesh();
  NavMeshHit hit;
  // On failure position_ keeps its old value, so it is meaningful only while IsOnNavMesh holds.
  if (!mesh || !mesh->SamplePosition(position, hit, sampleDistance_)) return false;
  position_ = hit.position;
  onMesh_ = mesh;
  if (Transform* transform = GetTransform()) transform->SetPosition(position_);
  return true;
}

bool NavMeshAgent::IsOnNavMesh() const { return !onMesh_.expired(); }

bool NavMeshAgent::SetDestination(const Vector3& target) {
  std::shared_ptr<const NavMesh> mesh = onMesh_.lock();
  if (!mesh || !IsActiveAndEnabled()) return false;
  NavMeshHit hit;
  if (!mesh->SamplePosition(target, hit, mesh->Settings().sampleDistance)) return false;
  // Comes after the checks so that a refused target leaves the current path alone, and before
  // pending_ is set because it clears that flag.
  ResetPath();
  destination_ = target;
  pending_ = true;
  return true;
}

void NavMeshAgent::Update() {
  if (!pending_) return;
  // Cleared before the search, so each request gets one attempt and a failure is not retried every
  // frame.
  pending_ = false;
  std::shared_ptr<const NavMesh> mesh = onMesh_.lock();
  hasPath_ = mesh && mesh->CalculatePath(position_, destination_, path_);
  if (!hasPath_) path_.ClearCorners();
}

// Drops the path and any waiting request but not the placement, so no new warp is needed after
// enabling again.
void NavMeshAgent::OnDisable() { ResetPath(); }

void NavMeshAgent::ResetPath() {
  pending_ = false;
  hasPath_ = false;
  path_.ClearCorners();
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
  std::shared_ptr<const NavMesh> mesh = onMesh_.lock();
  if (!mesh) {
    path.ClearCorners();
    return false;
  }
  return mesh->CalculatePath(position_, target, path);
}

}  // namespace engine
