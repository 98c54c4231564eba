#pragma once

#include "core/modules/ModuleConfig.h"

namespace Corvane::RateUsManager {
/// The rate-us module's settings: only the debug-log switch of every module.
class RateUsConfig : public Core::ModuleConfig {
 public:
  ENGINE_RECORD_DERIVED(RateUsConfig, Core::ModuleConfig)
};
}  // namespace Corvane::RateUsManager
