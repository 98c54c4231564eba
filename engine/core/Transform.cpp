/*
 * Setters store local values and mark the subtree dirty through MarkChanged; getters work out the
 * world matrix, its inverse and the world rotation on demand, going up through the parents.
 * Marking skips subtrees flagged `settled_`, so whatever refreshes a cached value or resets a flag
 * must first call Unsettle, or the next change above would not reach it.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/diagnostics/Log.h"

namespace engine {

Transform::~Transform() {
  DetachFromParent();
  for (Transform* child : children_) {
    // Children are not destroyed but left without a parent. Their matrix columns still hold the
    // old parent's turn and scale, so the position-only shortcut must stay shut until the matrix
    // is rebuilt.
    child->parent_ = nullptr;
    child->basisDirty_ = true;
  }
}

void Transform::SetLocalPosition(const Vector3& position) {
  localPosition_ = position;
  // Saved because MarkChanged sets the flag; a clean one lets a transform without a parent refresh
  // its matrix by writing three numbers.
  const bool basisDirty = basisDirty_;
  MarkChanged(false);
  basisDirty_ = basisDirty;  // the rotation and scale columns do not hold the position
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
  localRotation_ = rotation;
  MarkChanged(true);
}

void Transform::SetLocalScale(const Vector3& scale) {
  localScale_ = scale;
  // World rotation is a product of rotations alone, so a new scale leaves it valid.
  MarkChanged(false);
}

Vector3 Transform::LocalEulerAngles() const { return localRotation_.EulerAngles(); }

void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  if (worldDirty_) {
    // Must come before the flag is cleared: a settled transform promises that all its cached
    // values are dirty.
    if (settled_) Unsettle();
    if (!parent_ && !basisDirty_) {
      // Only the position moved: the columns TRS would give again are already there.
      localToWorld_.m[12] = localPosition_.x;
      localToWorld_.m[13] = localPosition_.y;
      localToWorld_.m[14] = localPosition_.z;
    } else {
      const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
      localToWorld_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
      // Under a parent the columns also depend on the parent's matrix, so they are never reused
      // after a change.
      basisDirty_ = parent_ != nullptr;
    }
    worldDirty_ = false;
  }
  return localToWorld_;
}

const Matrix4x4& Transform::WorldToLocalMatrix() const {
  const Matrix4x4& toWorld = LocalToWorldMatrix();
  // No Unsettle is needed here: a settled transform has a dirty world matrix, so the call above
  // has already done it.
  if (inverseDirty_) {
    worldToLocal_ = toWorld.Inverse();
    inverseDirty_ = false;
  }
  return worldToLocal_;
}

Vector3 Transform::Position() const { return LocalToWorldMatrix().GetPosition(); }

void Transform::SetPosition(const Vector3& position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
  if (rotationDirty_) {
    if (settled_) Unsettle();
    // Multiplied up from the local rotations rather than taken from the matrix, so scale and skew
    // do not enter into it.
    worldRotation_ = parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
    rotationDirty_ = false;
  }
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) { SetLocalRotation(LocalRotationFor(rotation)); }

Quaternion Transform::LocalRotationFor(const Quaternion& rotation) const {
  // World is parent times local, so local is the parent's inverse times world; the order matters.
  return parent_ ? Quaternion::Inverse(parent_->Rotation()) * rotation : rotation;
}

Vector3 Transform::EulerAngles() const { return Rotation().EulerAngles(); }

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(position);
    localRotation_ = Quaternion::Inverse(parent_->Rotation()) * rotation;
  } else {
    localPosition_ = position;
    localRotation_ = rotation;
  }
  // Marked once after both values are stored, so descendants are walked once and a listener sees
  // the final pose.
  MarkChanged(true);
}

Vector3 Transform::LossyScale() const {
  // Worked out from the matrix's first three columns only, so it holds while they keep their bits.
  const Matrix4x4& matrix = LocalToWorldMatrix();
  // Elements 12 to 14, the position, are left out, so a pure move keeps the known scale.
  const float basis[9] = {matrix.m[0], matrix.m[1], matrix.m[2], matrix.m[4], matrix.m[5],
                          matrix.m[6], matrix.m[8], matrix.m[9], matrix.m[10]};
  // The stored columns start as zeros, so without `scaleKnown_` a transform scaled to zero could
  // match them and report a scale of one.
  if (!scaleKnown_ || std::memcmp(basis, scaleBasis_, sizeof basis) != 0) {
    lossyScale_ = matrix.LossyScale();
    std::memcpy(scaleBasis_, basis, sizeof basis);
    scaleKnown_ = true;
  }
  return lossyScale_;
}

Vector3 Transform::Forward() const { return Rotation() * Vector3::forward; }
Vector3 Transform::Right() const { return Rotation() * Vector3::right; }
Vector3 Transform::Up() const { return Rotation() * Vector3::up; }

void Transform::SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

Vector3 Transform::TransformPoint(const Vector3& point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
  return WorldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const { return Rotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
  return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
  return WorldToLocalMatrix().MultiplyVector(vector);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  // Self turns the offset by the world rotation without scaling it: one unit forward is one world
  // unit at any scale.
  SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  const Quaternion turn = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // A turn on the right is about the transform's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
  // Turns the arm from the point to the transform: half a turn about y around (1, 0, 0) takes (2,
  // 0, 0) to the origin.
  SetPositionAndRotation(point + turn * (Position() - point), turn * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 direction = target - Position();
  // Closer than about a millionth of a unit there is no usable direction, so the rotation stays as
  // it is.
  if (direction.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would make the walks up the parents, such as Root, endless.
  if (parent == this || (parent && parent->IsChildOf(this))) {
    Log::Error("Can't make '{}' a child of itself or of one of its descendants", Name());
    return;
  }
  GameObject* object = GetGameObject();
  // Activity and world values depend on the old parent, so they are read before the transform is
  // detached.
  const bool wasActive = object->ActiveInHierarchy();
  const Vector3 worldPosition = Position();
  const Quaternion worldRotation = Rotation();
  const Vector3 worldScale = LossyScale();

  Transform* oldParent = parent_;
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);

  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(worldPosition);
      localRotation_ = Quaternion::Inverse(parent_->Rotation()) * worldRotation;
      const Vector3 parentScale = parent_->LossyScale();
      // A world scale of 6 under a parent scale of 2 gives 3 locally. Where the parent's scale is
      // practically zero the world value is stored undivided.
      auto divide = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
      localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                     divide(worldScale.z, parentScale.z)};
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
  }
  MarkChanged(true);
  // The new parent may be settled while this subtree is not, say because something in it hears
  // changes; left so, later changes above the parent would pass it by.
  if (parent_) parent_->Unsettle();
  if (oldParent) oldParent->OnChildrenChanged();
  if (parent_) parent_->OnChildrenChanged();
  OnParentChanged();

  const bool nowActive = object->ActiveInHierarchy();
  // Comes last, when the hierarchy and both parents' child lists are final, and only if the move
  // switched the object on or off.
  if (wasActive != nowActive && Engine::HasCurrent()) {
    if (nowActive) {
      Engine::Current().ActivateTree(object);
    } else {
      Engine::Current().DeactivateTree(object);
    }
  }
}

Transform* Transform::Root() {
  Transform* root = this;
  while (root->parent_) root = root->parent_;
  return root;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    // Only the first child with a matching name is followed, with no way back: if two are called
    // "Panel" and just the second has a "Title", "Panel/Title" gives null. An empty path gives
    // this transform.
    for (const Transform* child : current->children_) {
      if (child->GetGameObject()->Name() == segment) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    // A transform counts as a child of itself, which SetParent and other callers must allow for.
    if (t == ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // The transform is already out of the list, so the index counts the others: of four siblings the
  // last place is 3, and SetAsLastSibling's 4 is clamped to it.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  parent_->OnChildrenChanged();
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::SetHasChanged(bool changed) {
  // The next change above must set the flag again, and it would not visit a settled subtree.
  if (!changed && settled_) Unsettle();
  hasChanged_ = changed;
}

void Transform::MarkChanged(bool turned) {
  hasChanged_ = true;
  ++changeCount_;
  worldDirty_ = true;
  inverseDirty_ = true;
  basisDirty_ = true;
  if (turned) rotationDirty_ = true;
  // Runs with this transform's own flags set but before its children are marked.
  if (hearsChanges_) OnTransformChanged();
  // Needs a dirty rotation too. After a mere move, a rotation read earlier is still valid, and a
  // later turn above must be able to reach it.
  bool settled = rotationDirty_ && !hearsChanges_;
  for (Transform* child : children_) {
    // A settled child is already dirty all the way down and its count unread, so marking it again
    // would tell nobody anything.
    if (!child->settled_) child->MarkChanged(turned);
    settled = settled && child->settled_;
  }
  settled_ = settled;
}

void Transform::Unsettle() const {
  // Can stop at the first unsettled transform, because a settled one has only settled descendants,
  // so none further up is settled.
  for (const Transform* t = this; t && t->settled_; t = t->parent_) t->settled_ = false;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // The old parent is not notified here; SetParent calls OnChildrenChanged once the links are
  // complete.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

}  // namespace engine
