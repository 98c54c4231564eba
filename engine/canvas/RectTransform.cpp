/*
 * Keeps two descriptions of a UI node in step: its anchoring and the local position of the
 * underlying transform. Setters change the anchoring and call Apply, which writes the position and
 * descends into the children; position writes from elsewhere arrive through OnTransformChanged or
 * OnParentChanged and are taken back by Adopt. appliedGeometry_ and writtenLocal_ record the last
 * agreed state, so comparing against them tells which side changed. Rectangles are computed on
 * demand, while world-space queries first apply pending anchoring.
 */
#include "engine/canvas/RectTransform.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/LayoutDirty.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Mask.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectTransform::~RectTransform() = default;

const RectTransform::Parts& RectTransform::UiParts() const {
  if (!partsValid_) {
    const GameObject* object = GetGameObject();
    parts_.graphic = object->GetComponent<Graphic>();
    parts_.group = object->GetComponent<CanvasGroup>();
    parts_.mask = object->GetComponent<Mask>();
    parts_.canvas = object->GetComponent<Canvas>();
    // The vector is reused from one refresh to the next, so without clearing it the groups would
    // pile up.
    parts_.layoutGroups.clear();
    for (LayoutGroup* group : object->GetComponents<LayoutGroup>()) parts_.layoutGroups.emplace_back(group);
    partsValid_ = true;
  }
  return parts_;
}

// A plain or null transform fails the cast and is ignored.
void RectTransform::InvalidatePartsOf(Transform* transform) {
  if (auto* rect = dynamic_cast<RectTransform*>(transform)) rect->InvalidateParts();
}

RectTransform* RectTransform::ParentRectTransform() const {
  Transform* parent = Parent();
  // The cast is repeated only when the parent pointer differs, since GetRect() comes through here
  // for every ancestor it visits.
  if (parent != cachedParent_) {
    cachedParent_ = parent;
    parentRect_ = dynamic_cast<RectTransform*>(parent);
  }
  return parentRect_;
}

Rect RectTransform::ParentRect() const {
  const RectTransform* parent = ParentRectTransform();
  return parent ? parent->GetRect() : Rect::zero;
}

// Nothing is stored: each call climbs the chain of rect transform parents and uses the current
// anchoring, so the result is up to date even before Apply has run.
Rect RectTransform::GetRect() const { return geometry_.LocalRect(ParentRect()); }

void RectTransform::SetAnchorMin(Vector2 value) {
  geometry_.anchorMin = value;
  Apply();
}

void RectTransform::SetAnchorMax(Vector2 value) {
  geometry_.anchorMax = value;
  Apply();
}

void RectTransform::SetAnchors(Vector2 anchorMin, Vector2 anchorMax) {
  geometry_.anchorMin = anchorMin;
  geometry_.anchorMax = anchorMax;
  Apply();
}

void RectTransform::SetPivot(Vector2 value) {
  geometry_.pivot = value;
  Apply();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  geometry_.anchoredPosition = value;
  Apply();
}

Vector3 RectTransform::AnchoredPosition3D() const {
  return {geometry_.anchoredPosition.x, geometry_.anchoredPosition.y, LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
  geometry_.anchoredPosition = {value.x, value.y};
  const Vector3 local = LocalPosition();
  if (local.z != value.z) {
    // Apply keeps whatever z the transform has, so a new z must be written before it. Recording
    // the value and raising applying_ keeps OnTransformChanged from adopting this write and
    // overwriting the anchored position just set.
    writtenLocal_ = {local.x, local.y, value.z};
    applying_ = true;
    SetLocalPosition(writtenLocal_);
    applying_ = false;
  }
  Apply();
}

void RectTransform::SetSizeDelta(Vector2 value) {
  geometry_.sizeDelta = value;
  Apply();
}

void RectTransform::SetOffsetMin(Vector2 value) {
  geometry_.SetOffsetMin(value);
  Apply();
}

void RectTransform::SetOffsetMax(Vector2 value) {
  geometry_.SetOffsetMax(value);
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  // The size delta is worked out from the parent's rectangle as it is now; with stretched anchors,
  // a later resize of the parent changes the size again.
  geometry_.SetSizeWithCurrentAnchors(axis, size, ParentRect());
  Apply();
}

void RectTransform::SetGeometry(const RectGeometry& geometry) {
  geometry_ = geometry;
  Apply();
}

void RectTransform::Describe(FieldVisitor& visitor) {
  Transform::Describe(visitor);
  MarkLayoutDirty();  // the visitor may write the anchoring
  visitor.Field("anchorMin", geometry_.anchorMin);
  visitor.Field("anchorMax", geometry_.anchorMax);
  visitor.Field("pivot", geometry_.pivot);
  visitor.Field("anchoredPosition", geometry_.anchoredPosition);
  visitor.Field("sizeDelta", geometry_.sizeDelta);
}

void RectTransform::ApplyPending() const {
  // Costs one comparison when nothing is pending; otherwise Apply also repositions the rect
  // transforms below.
  if (!(geometry_ == appliedGeometry_)) const_cast<RectTransform*>(this)->Apply();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  // Must come before the matrix is read, because applying may move the local position the matrix
  // is built from.
  ApplyPending();
  const Rect r = GetRect();
  const Matrix4x4& m = LocalToWorldMatrix();
  return {m.MultiplyPoint3x4({r.XMin(), r.YMin(), 0.0f}), m.MultiplyPoint3x4({r.XMin(), r.YMax(), 0.0f}),
          m.MultiplyPoint3x4({r.XMax(), r.YMax(), 0.0f}), m.MultiplyPoint3x4({r.XMax(), r.YMin(), 0.0f})};
}

Rect RectTransform::WorldRect() const {
  const auto corners = GetWorldCorners();
  float xMin = corners[0].x, xMax = corners[0].x, yMin = corners[0].y, yMax = corners[0].y;
  for (const Vector3& c : corners) {
    xMin = std::min(xMin, c.x), xMax = std::max(xMax, c.x);
    yMin = std::min(yMin, c.y), yMax = std::max(yMax, c.y);
  }
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

bool RectTransform::ContainsWorldPoint(Vector2 point) const {
  ApplyPending();
  const Matrix4x4& m = LocalToWorldMatrix();
  // With the cross terms zero, world x depends on local x alone and world y on local y; the scales
  // must be non-zero because they are divided by. At scale 2 and offset 100, world x 160 is local
  // x 30. Points on an edge count as inside.
  if (m(0, 1) == 0.0f && m(1, 0) == 0.0f && m(0, 2) == 0.0f && m(1, 2) == 0.0f && m(0, 0) != 0.0f && m(1, 1) != 0.0f) {
    // Only scaled and moved in the x-y plane: compare in local space without inverting the matrix.
    const float x = (point.x - m(0, 3)) / m(0, 0);
    const float y = (point.y - m(1, 3)) / m(1, 1);
    const Rect r = GetRect();
    return x >= r.XMin() && x <= r.XMax() && y >= r.YMin() && y <= r.YMax();
  }
  // Into local space along z: the rectangle lies in the local z = 0 plane.
  const Matrix4x4 toLocal = WorldToLocalMatrix();
  const Vector3 origin = toLocal.MultiplyPoint3x4({point.x, point.y, 0.0f});
  const Vector3 direction = toLocal.MultiplyVector({0.0f, 0.0f, 1.0f});
  Vector3 local = origin;
  // Solves origin.z + t * direction.z = 0 for the crossing with the rectangle's plane: origin.z 6
  // and direction.z 2 give t = -3. A direction almost parallel to the plane has no usable
  // crossing, so the point then counts only if it already lies in the plane within the tolerance.
  if (std::fabs(direction.z) > 1e-6f) {
    const float t = -origin.z / direction.z;
    local = {origin.x + direction.x * t, origin.y + direction.y * t, 0.0f};
  } else if (std::fabs(origin.z) > 1e-3f) {
    return false;  // seen edge-on
  }
  const Rect r = GetRect();
  return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

void RectTransform::Apply() {
  bool changed = !(geometry_ == appliedGeometry_);
  // Recorded before the position is written, so code that runs during the write sees no pending
  // anchoring and does not start another Apply.
  appliedGeometry_ = geometry_;
  const Vector3 local = LocalPosition();
  const Vector2 position = geometry_.ReferencePoint(ParentRect()) + geometry_.anchoredPosition;
  writtenLocal_ = {position.x, position.y, local.z};
  // Skipping an equal position avoids a needless transform change, and layout is marked dirty only
  // for a real difference.
  if (!(writtenLocal_ == local)) {
    changed = true;
    applying_ = true;
    SetLocalPosition(writtenLocal_);
    applying_ = false;
  }
  if (changed) MarkLayoutDirty();
  // Runs even when nothing changed here: a stretched rectangle can be resized by its parent while
  // its own anchoring and position stay the same, and its children depend on that size.
  UpdateChildren();
}

void RectTransform::UpdateChildren() {
  for (int i = 0; i < ChildCount(); ++i) {
    // A plain transform ends the descent, since rectangles below it see an empty parent rectangle
    // in any case.
    if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) child->Apply();
  }
}

void RectTransform::Adopt(const Vector3& local) {
  MarkLayoutDirty();
  // The reverse of Apply: a local position of (70, 10) with the reference point at (50, 0) becomes
  // an anchored position of (20, 10). The size is untouched, so children need no update for the
  // move itself.
  geometry_.anchoredPosition = Vector2(local.x, local.y) - geometry_.ReferencePoint(ParentRect());
  appliedGeometry_ = geometry_;
  writtenLocal_ = local;
}

void RectTransform::OnTransformChanged() {
  if (applying_) return;
  if (Parent() != cachedParent_) return;  // a move to another parent: OnParentChanged follows
  if (!(geometry_ == appliedGeometry_)) {
    Apply();  // anchoring written directly wins over a local position written the same way
    return;
  }
  const Vector3 local = LocalPosition();
  // An equal position means there is nothing to take back. A write that changes only z is adopted
  // too, which records the new z.
  if (!(local == writtenLocal_)) Adopt(local);
}

void RectTransform::OnChildrenChanged() { MarkLayoutDirty(); }

void RectTransform::InvalidateParts() {
  partsValid_ = false;
  MarkLayoutDirty();
}

void RectTransform::OnParentChanged() {
  MarkLayoutDirty();
  // Until the cache names the new parent, OnTransformChanged ignores position changes; the
  // rectangle used below must also be the new parent's.
  ParentRectTransform();  // refresh the cache
  const Vector3 local = LocalPosition();
  if (local == writtenLocal_ || !(geometry_ == appliedGeometry_)) {
    Apply();  // the local values were kept: so is the anchoring
  } else {
    Adopt(local);  // the world position was kept
    // The new parent's rectangle may give a stretched node another size, which moves its children
    // although Adopt kept the position.
    UpdateChildren();
  }
}

}  // namespace engine
