/*
 * Measures a path along its corners and resets it to the invalid, empty state it is constructed
 * with.
 */
#include "engine/nav/NavMeshPath.h"

namespace engine {

float NavMeshPath::Length() const {
  float length = 0.0f;
  for (std::size_t i = 1; i < corners_.size(); ++i) length += Vector3::Distance(corners_[i - 1], corners_[i]);
  return length;
}

void NavMeshPath::ClearCorners() {
  corners_.clear();
  status_ = NavMeshPathStatus::PathInvalid;
}

}  // namespace engine
