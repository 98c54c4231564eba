#pragma once

#include "core/links/LinkTo.h"

namespace Corvane::Core {
class BootConfig;

/// A link to the boot configuration, in the "Configs" folder.
class BootConfigLink : public LinkTo<BootConfig> {
 public:
  static constexpr std::string_view linkFolder = "Configs";

  using LinkTo::LinkTo;
};
}  // namespace Corvane::Core
