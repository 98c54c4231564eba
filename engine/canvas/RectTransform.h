#pragma once

#include <array>
#include <vector>

#include "engine/canvas/RectGeometry.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class Mask;

/// The transform of a UI element: a rectangle anchored in its parent's rectangle. The anchoring (anchors, pivot,
/// anchored position, size delta) is the truth; the local position is derived from it and kept in step whenever the
/// anchoring or the parent's rectangle changes. A direct write of the local position (or a move to another parent
/// that keeps the world position) is taken back into the anchored position. Under a plain transform the parent
/// rectangle is empty at the parent's origin.
class RectTransform : public Transform {
  ENGINE_TYPE(RectTransform)

  RectTransform() : Transform(HearsChanges{}) {}
  ~RectTransform() override;

  Vector2 AnchorMin() const { return geometry_.anchorMin; }
  void SetAnchorMin(Vector2 value);
  Vector2 AnchorMax() const { return geometry_.anchorMax; }
  void SetAnchorMax(Vector2 value);
  /// Both anchors at once (one update instead of two).
  void SetAnchors(Vector2 anchorMin, Vector2 anchorMax);
  Vector2 Pivot() const { return geometry_.pivot; }
  /// Keeps the anchored position, so the rectangle moves around the new pivot.
  void SetPivot(Vector2 value);
  Vector2 AnchoredPosition() const { return geometry_.anchoredPosition; }
  void SetAnchoredPosition(Vector2 value);
  /// The anchored position with the local z.
  Vector3 AnchoredPosition3D() const;
  void SetAnchoredPosition3D(const Vector3& value);
  Vector2 SizeDelta() const { return geometry_.sizeDelta; }
  void SetSizeDelta(Vector2 value);
  Vector2 OffsetMin() const { return geometry_.OffsetMin(); }
  void SetOffsetMin(Vector2 value);
  Vector2 OffsetMax() const { return geometry_.OffsetMax(); }
  void SetOffsetMax(Vector2 value);
  /// Sets the width (axis 0) or height (axis 1) keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  const RectGeometry& Geometry() const { return geometry_; }
  void SetGeometry(const RectGeometry& geometry);

  /// The rectangle in local space, around the pivot.
  Rect GetRect() const;
  /// Width and height of GetRect().
  Vector2 Size() const { return GetRect().Size(); }
  /// The four corners in world space: bottom-left, top-left, top-right, bottom-right. For a screen-space canvas world
  /// space is screen pixels.
  std::array<Vector3, 4> GetWorldCorners() const;
  /// The axis-aligned bounds of the world corners, in the x-y plane.
  Rect WorldRect() const;
  /// True when the world-space point (x, y) lies inside the rectangle, seen along the z axis.
  bool ContainsWorldPoint(Vector2 point) const;

  /// Brings the local position in step with anchoring fields that were written directly (by template loading or
  /// cloning through Describe). The layout pass and the world-space queries call it.
  void ApplyPending() const;

  void Describe(FieldVisitor& visitor) override;
  void OnFieldsLoaded() override { ApplyPending(); }

  /// The rectangle of the parent, or an empty one at the origin when the parent is not a rect transform.
  Rect ParentRect() const;
  /// The parent as a rect transform, or null.
  RectTransform* ParentRectTransform() const;

  /// The UI components on this object, found once and kept until one of them wakes or is destroyed (they call
  /// InvalidateParts), so the per-frame walks of the UI do not search the components of every node.
  struct Parts {
    ObjectRef<Graphic> graphic;
    ObjectRef<CanvasGroup> group;
    ObjectRef<Mask> mask;
    ObjectRef<Canvas> canvas;
    std::vector<ObjectRef<LayoutGroup>> layoutGroups;
  };
  const Parts& UiParts() const;
  void InvalidateParts();
  /// The parts of the object's rect transform, if it has one (null otherwise).
  static void InvalidatePartsOf(Transform* transform);

 protected:
  void OnTransformChanged() override;
  void OnChildrenChanged() override;
  void OnParentChanged() override;

 private:
  /// Writes the local position from the anchoring and brings the children along.
  void Apply();
  void UpdateChildren();
  /// Takes a local position written from outside back into the anchored position.
  void Adopt(const Vector3& local);

  RectGeometry geometry_;
  RectGeometry appliedGeometry_;  // the anchoring the local position was last derived from
  mutable RectTransform* parentRect_ = nullptr;
  mutable Transform* cachedParent_ = nullptr;  // the parent `parentRect_` was taken from
  Vector3 writtenLocal_;                       // the local position last written by Apply
  bool applying_ = false;
  mutable Parts parts_;
  mutable bool partsValid_ = false;
};

}  // namespace engine
