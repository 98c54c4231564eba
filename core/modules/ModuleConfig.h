#pragma once

#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"

namespace Corvane::Core {
/// Base of every module's configuration asset. Subclasses add their fields with
/// ENGINE_RECORD_DERIVED(TheirConfig, ModuleConfig, ...) and are registered with their base.
class ModuleConfig : public engine::ScriptableObject {
 public:
  /// Whether the module's Log, LogWarning and LogError write anything.
  bool enableDebugLog = false;

  ENGINE_RECORD(ModuleConfig, enableDebugLog)
};
}  // namespace Corvane::Core
