/*
 * Loads the boot configuration on first demand and keeps it in one static slot. `Held` returns
 * that slot by reference, so `Main` fills and `ResetForTests` empties the same pointer.
 */
#include "core/manifest/BootConfig.h"

#include "engine/assets/Resources.h"

#include <stdexcept>
#include <string>

namespace Corvane::Core {
namespace {
std::shared_ptr<BootConfig>& Held() {
  static std::shared_ptr<BootConfig> main;
  return main;
}
}  // namespace

std::shared_ptr<BootConfig> BootConfig::Main() {
  std::shared_ptr<BootConfig>& main = Held();
  if (main) return main;
  main = engine::Resources::Load<BootConfig>(resourcePath);
  if (!main) throw std::runtime_error("BootConfig not found! Should be at Resources/" + std::string(resourcePath));
  return main;
}

void BootConfig::ResetForTests() { Held().reset(); }
}  // namespace Corvane::Core
