#pragma once

#include "core/links/LinkTo.h"
#include "engine/assets/Template.h"

namespace Corvane::Core {
/// A link to a scene-object template.
class SceneObjectLink : public LinkTo<engine::Template> {
 public:
  using LinkTo::LinkTo;
};
}  // namespace Corvane::Core
