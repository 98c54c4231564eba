#pragma once

#include "core/links/LinkTo.h"
#include "engine/canvas/Sprite.h"

namespace Corvane::Core {
/// A link to a sprite.
class SpriteLink : public LinkTo<engine::Sprite> {
 public:
  using LinkTo::LinkTo;
};
}  // namespace Corvane::Core
