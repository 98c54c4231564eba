/*
 * Hides and shows a panel through its canvas group alone, so the object stays active and its
 * components keep running.
 */
#include "screens/panels/UiPanelBase.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/core/GameObject.h"

namespace GameUI {

void UiPanelBase::Show(bool value) {
  auto* group = GetGameObject()->GetComponent<engine::CanvasGroup>();
  if (!group) return;
  group->SetAlpha(value ? 1.0f : 0.0f);
  group->SetInteractable(value);
  group->SetBlocksRaycasts(value);
}

}  // namespace GameUI
