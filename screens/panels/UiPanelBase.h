#pragma once

#include "engine/core/Behaviour.h"

namespace GameUI {

/// One panel of the game screens. A panel is never deactivated: hidden, it stays alive, keeps its subscriptions and
/// its per-frame work, and only its canvas group turns transparent and stops taking taps. Panels override `Show` to
/// refresh themselves and call the base first.
class UiPanelBase : public engine::Behaviour {
  ENGINE_TYPE(UiPanelBase)

  /// Alpha 1 and interactive when `value`, else alpha 0 and passed through by taps; nothing without a canvas group.
  virtual void Show(bool value);
};

}  // namespace GameUI
