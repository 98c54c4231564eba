#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPathStatus.h"

namespace engine {

/// A path over the navigation mesh: its status and its corner points from the start to the end, at the plane's
/// depth. An invalid path has no corners.
class NavMeshPath {
 public:
  NavMeshPathStatus Status() const { return status_; }
  const std::vector<Vector3>& Corners() const { return corners_; }
  /// Sum of the straight distances between consecutive corners; 0 with fewer than two.
  float Length() const;
  void ClearCorners();

 private:
  friend class NavMesh;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners_;
};

}  // namespace engine
