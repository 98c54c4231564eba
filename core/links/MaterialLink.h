#pragma once

#include "core/links/LinkTo.h"
#include "engine/render/Material.h"

namespace Corvane::Core {
/// A link to a render material.
class MaterialLink : public LinkTo<engine::Material> {
 public:
  using LinkTo::LinkTo;
};
}  // namespace Corvane::Core
