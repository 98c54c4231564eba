#pragma once

#include "core/links/LinkTo.h"
#include "engine/assets/Texture2D.h"

namespace Corvane::Core {
/// A link to a two-dimensional texture.
class Texture2DLink : public LinkTo<engine::Texture2D> {
 public:
  using LinkTo::LinkTo;
};
}  // namespace Corvane::Core
