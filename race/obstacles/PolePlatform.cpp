#include "race/obstacles/PolePlatform.h"

#include "engine/core/Transform.h"

using engine::Vector3;

engine::BoxCollider* PolePlatform::Coll() {
  if (!coll) coll = GetComponent<engine::BoxCollider>();
  return coll.Get();
}

Vector3 PolePlatform::GetStartPosition() const {
  // The world position itself: transforming the local position by the transform again would count the pole's
  // placement twice.
  return GetTransform()->Position();
}

Vector3 PolePlatform::GetFinishPosition() {
  const engine::BoxCollider* box = Coll();
  const float height = box ? box->Size().y : 1.0f;
  return GetStartPosition() + Vector3::up * (height * GetTransform()->LocalScale().y);
}

Vector3 PolePlatform::GetJumpPosition() {
  const Vector3 start = GetStartPosition();
  return start + (GetFinishPosition() - start) * jumpRange;
}
