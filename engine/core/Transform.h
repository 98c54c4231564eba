#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Which frame a translation or rotation is expressed in.
enum class Space { World, Self };

/// Position, rotation and scale of a game object, and its place in the hierarchy. Every object has exactly one,
/// created with it. Local values are stored; world values are derived and cached until something above changes (the
/// world rotation only until a rotation above changes or the transform moves to another parent).
/// Left-handed, y up, z forward; Euler angles in degrees, applied z, then x, then y.
///
/// A change marks the transform and its descendants changed, but a subtree that is already marked through and through
/// and has not been read since is not walked again: moving a racer touches only the parts of it something reads.
class Transform : public Component {
  ENGINE_TYPE(Transform)

  Transform() : Component(Kind::Transform) {}
  ~Transform() override;

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& position);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& rotation);
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(const Vector3& scale);
  Vector3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);

  Vector3 Position() const;
  void SetPosition(const Vector3& position);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& rotation);
  /// The local rotation that gives this transform the world rotation `rotation` under its parent (what
  /// `SetRotation` sets).
  Quaternion LocalRotationFor(const Quaternion& rotation) const;
  /// World rotation as Euler degrees, each in [0, 360).
  Vector3 EulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  /// World scale, exact only without skew. Kept while the world matrix's rotation and scale part is the same.
  Vector3 LossyScale() const;

  Vector3 Forward() const;
  Vector3 Right() const;
  Vector3 Up() const;
  /// Turns the object so its forward axis points along `direction`.
  void SetForward(const Vector3& direction);

  const Matrix4x4& LocalToWorldMatrix() const;
  /// The inverse of LocalToWorldMatrix, kept until this transform or one above it changes.
  const Matrix4x4& WorldToLocalMatrix() const;

  Vector3 TransformPoint(const Vector3& point) const;
  Vector3 InverseTransformPoint(const Vector3& point) const;
  /// Rotation only.
  Vector3 TransformDirection(const Vector3& direction) const;
  Vector3 InverseTransformDirection(const Vector3& direction) const;
  /// Rotation and scale.
  Vector3 TransformVector(const Vector3& vector) const;
  Vector3 InverseTransformVector(const Vector3& vector) const;

  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);

  Transform* Parent() const { return parent_; }
  /// Moves this transform under `parent` (null: to the root). With `worldPositionStays` the world position, rotation
  /// and scale are kept; otherwise the local ones are. Refused (with an error logged) when `parent` is this transform
  /// or one of its descendants.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  /// Null when `index` is out of range.
  Transform* GetChild(int index) const;
  /// Finds a descendant by a slash-separated path of names ("Panel/Title"), active or not; null when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();

  /// Set by every change of this transform or of one above it; cleared only by its readers.
  bool HasChanged() const { return hasChanged_; }
  void SetHasChanged(bool changed);
  /// Grows with every change of this transform or of one above it (by one for each change, or for each run of changes
  /// that nothing read the count between), and never goes back, so a reader that kept the count along with the world
  /// matrix it read knows, while the count is the same, that the matrix is too.
  std::uint64_t ChangeCount() const {
    if (settled_) Unsettle();
    return changeCount_;
  }

 protected:
  /// Asked for by a kind of transform that overrides `OnTransformChanged`: only such transforms are told of changes.
  struct HearsChanges {};
  explicit Transform(HearsChanges) : Component(Kind::Transform), hearsChanges_(true) {}

  /// Called after any change that moves this transform in the world (its own or an ancestor's), on a transform made
  /// with `HearsChanges`.
  virtual void OnTransformChanged() {}
  /// Called after this transform's children were added, removed or reordered, or one of them was activated or
  /// deactivated.
  virtual void OnChildrenChanged() {}
  /// Called after this transform moved to another parent.
  virtual void OnParentChanged() {}

 private:
  friend class GameObject;
  friend class Engine;
  /// Marks this transform and its descendants changed; `turned` when the change can turn them in the world.
  void MarkChanged(bool turned);
  /// Something read this transform's state: it and the ancestors that were settled are no longer.
  void Unsettle() const;
  void DetachFromParent();

  Vector3 localPosition_ = Vector3::zero;
  Quaternion localRotation_ = Quaternion::identity;
  Vector3 localScale_ = Vector3::one;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  bool hasChanged_ = true;
  bool hearsChanges_ = false;
  /// This transform and every one below it are changed, dirty in all their cached world values and unread since
  /// (their change counts included), and none hears changes: a change above need not walk them. Once an ancestor is
  /// settled, so is every descendant.
  mutable bool settled_ = false;
  std::uint64_t changeCount_ = 0;
  mutable bool worldDirty_ = true;
  mutable bool inverseDirty_ = true;
  mutable bool rotationDirty_ = true;
  /// The world matrix's rotation and scale columns need working out again: cleared only for a transform without a
  /// parent, whose columns a move leaves as they are.
  mutable bool basisDirty_ = true;
  mutable bool scaleKnown_ = false;
  mutable Matrix4x4 localToWorld_ = Matrix4x4::identity;
  mutable Matrix4x4 worldToLocal_ = Matrix4x4::identity;
  mutable Quaternion worldRotation_ = Quaternion::identity;
  /// `LossyScale` as last worked out, and the rotation and scale columns of the world matrix it came from.
  mutable Vector3 lossyScale_ = Vector3::one;
  mutable float scaleBasis_[9] = {};
};

}  // namespace engine
