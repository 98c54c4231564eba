#pragma once

#include "engine/core/Behaviour.h"

/// A place in the menu kept for the rewards SDK's panel; it does nothing yet.
class ShowZentavoPanel : public engine::Behaviour {
  ENGINE_TYPE(ShowZentavoPanel)
};
