#pragma once

#include "core/links/ModuleManifestLink.h"
#include "core/manifest/BaseModuleManifest.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Corvane::Core {
/// The first asset the boot reads: the build number and the link to the module manifest.
class BootConfig : public engine::ScriptableObject {
 public:
  /// Where the boot configuration lives among the resources.
  static constexpr std::string_view resourcePath = "Configs/BootConfig";

  /// The application's build number, for reports and version checks.
  std::int32_t buildNumber = 0;
  ModuleManifestLink modulesManifest{"ModuleManifest"};

  ENGINE_RECORD(BootConfig, buildNumber, modulesManifest)

  /// The boot configuration, loaded once and then held for the life of the process. Without the asset,
  /// throws "BootConfig not found! Should be at Resources/Configs/BootConfig" (std::runtime_error) and tries
  /// again on the next call.
  static std::shared_ptr<BootConfig> Main();

  /// Forgets the held configuration. Tests only.
  static void ResetForTests();
};
}  // namespace Corvane::Core
