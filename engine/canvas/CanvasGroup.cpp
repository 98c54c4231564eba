#include "engine/canvas/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Mathf::Clamp01(alpha); }

CanvasGroup::State CanvasGroup::Apply(const State& inherited) const {
  const State base = ignoreParentGroups_ ? State{} : inherited;
  return {base.alpha * alpha_, base.interactable && interactable_, base.blocksRaycasts && blocksRaycasts_};
}

CanvasGroup::State CanvasGroup::StateOf(const GameObject& object) {
  State state;
  for (const Transform* t = object.GetTransform(); t; t = t->Parent()) {
    bool stop = false;
    for (const CanvasGroup* group : t->GetGameObject()->GetComponents<CanvasGroup>()) {
      if (!group->Enabled()) continue;
      state.alpha *= group->alpha_;
      state.interactable = state.interactable && group->interactable_;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts_;
      stop = stop || group->ignoreParentGroups_;
    }
    if (stop) break;
  }
  return state;
}

}  // namespace engine
