#pragma once

namespace packages::ad_network {
/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom };
}  // namespace packages::ad_network
