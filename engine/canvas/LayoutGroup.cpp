/*
 * Gives layout groups a shared way to notice changes and to place children. LayoutIfChanged
 * compares a hash of the container, the settings and the children with the one stored after the
 * last layout, and runs LayoutNow only when they differ. LayoutNow passes the active children to
 * the subclass's Arrange, which positions them through StartOffset and SetChildAlongAxis. Since
 * the hash includes the children's rectangles, moving a child by hand also causes a new layout.
 */
#include "engine/canvas/LayoutGroup.h"

#include "engine/assets/FieldVisitor.h"

#include <bit>
#include <cstring>

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

struct Hasher {
  std::uint64_t value = 1469598103934665603ull;
  // Mixing in the running value makes the result depend on order, so swapping two siblings changes
  // the signature.
  void Add(std::uint64_t v) { value ^= v + 0x9E3779B97F4A7C15ull + (value << 6) + (value >> 2); }
  void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
  void Add(Vector2 v) {
    Add(v.x);
    Add(v.y);
  }
};

}  // namespace

void LayoutGroup::Awake() { RectTransform::InvalidatePartsOf(GetTransform()); }

void LayoutGroup::OnDestroy() { RectTransform::InvalidatePartsOf(GetTransform()); }

RectTransform* LayoutGroup::Container() const { return dynamic_cast<RectTransform*>(GetTransform()); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> children;
  const Transform* transform = GetTransform();
  for (int i = 0; i < transform->ChildCount(); ++i) {
    auto* child = dynamic_cast<RectTransform*>(transform->GetChild(i));
    // Inactive children take up no space; children without a RectTransform are ignored.
    if (child && child->GetGameObject()->ActiveSelf()) children.push_back(child);
  }
  return children;
}

std::uint64_t LayoutGroup::Signature() const {
  Hasher hash;
  const RectTransform* container = Container();
  if (container) hash.Add(container->Size());
  hash.Add(static_cast<std::uint64_t>(padding_.left) << 48 ^ static_cast<std::uint64_t>(padding_.right) << 32 ^
           static_cast<std::uint64_t>(padding_.top) << 16 ^ static_cast<std::uint64_t>(padding_.bottom));
  hash.Add(static_cast<std::uint64_t>(childAlignment_));
  hash.Add(SettingsHash());
  const Transform* transform = GetTransform();
  for (int i = 0; i < transform->ChildCount(); ++i) {
    const auto* child = dynamic_cast<const RectTransform*>(transform->GetChild(i));
    if (!child) continue;
    hash.Add(static_cast<std::uint64_t>(child->GetInstanceID()));
    // Inactive children are hashed as well, so switching one on or off triggers a layout.
    hash.Add(static_cast<std::uint64_t>(child->GetGameObject()->ActiveSelf()));
    hash.Add(child->SizeDelta());
    hash.Add(child->Pivot());
    hash.Add(child->AnchorMin());
    hash.Add(child->AnchorMax());
    hash.Add(child->AnchoredPosition());
  }
  // Zero is never returned, so a stored signature_ of 0 cannot match and forces a layout.
  return hash.value == 0 ? 1 : hash.value;
}

void LayoutGroup::LayoutIfChanged() {
  if (Signature() == signature_) return;
  LayoutNow();
}

void LayoutGroup::LayoutNow() {
  // Without a container the signature stays as it was, so a later call tries again.
  if (!Container()) return;
  Arrange(LayoutChildren());
  // Arrange changes rectangles that the hash covers; a signature taken earlier would differ at the
  // next check and cause a needless layout.
  signature_ = Signature();  // after the layout's own writes
}

// Returns the distance from the left or top edge to the start of the content. In a width of 400
// with padding 10 on both sides, content of 100 at fraction 0.5 starts at 10 + (400 - 120) * 0.5 =
// 150. If the content is too large, the difference is negative and a fraction above 0 moves the
// start back towards or past the edge.
float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
  const RectTransform* container = Container();
  const float available = container ? (axis == 0 ? container->Size().x : container->Size().y) : 0.0f;
  const float required = requiredSpace + static_cast<float>(axis == 0 ? padding_.Horizontal() : padding_.Vertical());
  const float fraction = axis == 0 ? HorizontalFraction(childAlignment_) : VerticalFraction(childAlignment_);
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + (available - required) * fraction;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
  RectGeometry geometry = child.Geometry();
  // Pinned to the parent's top left corner, so that positions count from there whatever anchors
  // the child had.
  geometry.anchorMin = geometry.anchorMax = {0.0f, 1.0f};
  const Rect parentRect = child.ParentRect();
  if (size >= 0.0f) {
    geometry.SetSizeWithCurrentAnchors(axis, size, parentRect);
  } else {
    // Read from the child itself, which the edited geometry copy has not touched yet.
    size = axis == 0 ? child.Size().x : child.Size().y;
    geometry.SetSizeWithCurrentAnchors(axis, size, parentRect);  // keep the size under the new anchors
  }
  if (axis == 0) {
    geometry.anchoredPosition.x = position + size * geometry.pivot.x;
  } else {
    // Position counts downwards but y points up, hence the signs. The anchored position refers to
    // the pivot: position 20, size 50 and pivot 0.5 give -20 - 25 = -45.
    geometry.anchoredPosition.y = -position - size * (1.0f - geometry.pivot.y);
  }
  child.SetGeometry(geometry);
}

void LayoutGroup::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  MarkLayoutDirty();  // the visitor may write the settings
  visitor.Field("padding", padding_);
  visitor.Field("childAlignment", childAlignment_);
}

}  // namespace engine
