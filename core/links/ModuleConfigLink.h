#pragma once

#include "core/links/LinkTo.h"
#include "core/modules/ModuleConfig.h"

namespace Corvane::Core {
/// A link to a module's configuration asset.
class ModuleConfigLink : public LinkTo<ModuleConfig> {
 public:
  using LinkTo::LinkTo;
};
}  // namespace Corvane::Core
