/*
 * Finds the graphics under a screen point by walking a canvas's transform tree in drawing order,
 * parent before children, then reversing the hits so the top-most comes first. Both RaycastAll and
 * Raycast take the canvases from last drawn to first and go through RaycastCanvas, which appends
 * to the caller's list.
 */
#include "engine/canvas/UiRaycaster.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

struct Walk {
  Canvas* canvas;
  Vector2 point;
  std::vector<RaycastResult>& hits;
  int depth = 0;

  // `state` is passed by value, so a group's effect reaches its own subtree but not its siblings.
  void Visit(Transform* node, CanvasGroup::State state, bool isCanvasRoot) {
    GameObject* object = node->GetGameObject();
    if (!object->ActiveSelf()) return;
    const auto* rect = dynamic_cast<const RectTransform*>(node);
    if (!rect) return;  // plain transforms carry no UI
    const RectTransform::Parts& parts = rect->UiParts();
    if (!isCanvasRoot) {
      if (const Canvas* nested = parts.canvas.Get(); nested && (!nested->Enabled() || nested->OverrideSorting())) {
        return;  // hidden, or drawn on its own
      }
    }
    if (const CanvasGroup* group = parts.group.Get(); group && group->Enabled()) state = group->Apply(state);
    // A miss drops the whole subtree, the mask's own graphic included, and none of it takes a
    // depth number.
    if (const Mask* mask = parts.mask.Get(); mask && mask->Enabled() && !rect->ContainsWorldPoint(point)) return;
    if (Graphic* graphic = parts.graphic.Get()) {
      // Counted before the hit test: if the first and third graphics are hit, their depths are 0
      // and 2.
      const int order = depth++;
      if (state.blocksRaycasts && graphic->Enabled() && graphic->RaycastTarget() && graphic->Raycast(point)) {
        hits.push_back({graphic, object, canvas, order});
      }
    }
    for (int i = 0; i < node->ChildCount(); ++i) Visit(node->GetChild(i), state, false);
  }
};

}  // namespace

void UiRaycaster::RaycastCanvas(Canvas& canvas, Vector2 screenPoint, std::vector<RaycastResult>& out) {
  if (canvas.GetRenderMode() == RenderMode::WorldSpace) return;
  const std::size_t first = out.size();
  // Groups above a nested canvas still apply to it.
  CanvasGroup::State inherited;
  if (Transform* parent = canvas.GetTransform()->Parent()) inherited = CanvasGroup::StateOf(*parent->GetGameObject());
  Walk walk{&canvas, screenPoint, out};
  walk.Visit(canvas.GetTransform(), inherited, true);
  // Only this canvas's hits are reversed. With 3 earlier entries in `out`, new depths 0, 2 become
  // 2, 0 at indices 3 and 4.
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

std::vector<RaycastResult> UiRaycaster::RaycastAll(Vector2 screenPoint) {
  std::vector<RaycastResult> hits;
  std::vector<Canvas*> canvases = CanvasSystem::Current().DrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) RaycastCanvas(**it, screenPoint, hits);
  return hits;
}

GameObject* UiRaycaster::Raycast(Vector2 screenPoint) {
  std::vector<Canvas*> canvases = CanvasSystem::Current().DrawOrder();
  std::vector<RaycastResult> hits;
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    RaycastCanvas(**it, screenPoint, hits);
    if (!hits.empty()) return hits.front().gameObject;
  }
  return nullptr;
}

}  // namespace engine
