#pragma once

#include "core/links/LinkTo.h"

namespace Corvane::Core {
class BaseModuleManifest;

/// A link to the module manifest, in the "Configs" folder.
class ModuleManifestLink : public LinkTo<BaseModuleManifest> {
 public:
  static constexpr std::string_view linkFolder = "Configs";

  using LinkTo::LinkTo;
};
}  // namespace Corvane::Core
