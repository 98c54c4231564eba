/*
 * Folds the opacity and input switches of canvas groups into one state. StateOf climbs from one
 * object to the top of the tree, while Apply adds one group to a state carried downward; both
 * multiply alpha and AND the switches, so a change to one rule belongs in both. Awake and
 * OnDestroy invalidate the rect transforms' parts because On reads the group from there.
 */
#include "engine/canvas/CanvasGroup.h"

#include "engine/assets/FieldVisitor.h"

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

void CanvasGroup::Awake() { RectTransform::InvalidatePartsOf(GetTransform()); }

void CanvasGroup::OnDestroy() { RectTransform::InvalidatePartsOf(GetTransform()); }

CanvasGroup* CanvasGroup::On(const Transform* transform) {
  if (const auto* rect = dynamic_cast<const RectTransform*>(transform)) return rect->UiParts().group.Get();
  return transform->GetGameObject()->GetComponent<CanvasGroup>();
}

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Mathf::Clamp01(alpha); }

CanvasGroup::State CanvasGroup::Apply(const State& inherited) const {
  // Apply does not test Enabled, unlike StateOf, which skips disabled groups.
  const State base = ignoreParentGroups_ ? State{} : inherited;
  return {base.alpha * alpha_, base.interactable && interactable_, base.blocksRaycasts && blocksRaycasts_};
}

CanvasGroup::State CanvasGroup::StateOf(const GameObject& object) {
  State state;
  for (const Transform* t = object.GetTransform(); t; t = t->Parent()) {
    const CanvasGroup* group = On(t);
    if (!group || !group->Enabled()) continue;
    state.alpha *= group->alpha_;
    state.interactable = state.interactable && group->interactable_;
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts_;
    // Stops after this group's own values are in: alpha 0.5 here under a parent at 0.5 gives 0.5,
    // not 0.25.
    if (group->ignoreParentGroups_) break;
  }
  return state;
}

void CanvasGroup::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("alpha", alpha_);
  visitor.Field("interactable", interactable_);
  visitor.Field("blocksRaycasts", blocksRaycasts_);
  visitor.Field("ignoreParentGroups", ignoreParentGroups_);
}

}  // namespace engine
