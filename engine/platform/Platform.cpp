#include "engine/platform/Platform.h"

#include <algorithm>

namespace engine {
bool Platform::IsPackageInstalled(std::string_view packageId) const {
  const std::vector<std::string> packages = InstalledPackages();
  return std::find(packages.begin(), packages.end(), packageId) != packages.end();
}
}  // namespace engine
