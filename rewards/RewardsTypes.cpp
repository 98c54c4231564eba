#include "rewards/RewardsTypes.h"

#include "core/app/CoreModuleTypes.h"
#include "core/modules/Module.h"
#include "engine/assets/TypeRegistry.h"
#include "rewards/progress/ProgressTracker.h"
#include "rewards/progress/ProgressTrackerConfig.h"
#include "services/config/SyncedConfig.h"

namespace Corvane {
void RewardsTypes::Register(engine::TypeRegistry& registry) {
  Core::CoreModuleTypes::RegisterModule<ProgressTracker::ProgressTracker, Core::Module, Core::IProgressTracker>(
      registry, "ProgressTracker");
  // The tracker's settings are kept in step with the title data of the same name.
  registry.Register<ProgressTracker::ProgressTrackerConfig>().Base<Core::ModuleConfig>().With(
      Playfab::SyncedConfigType::Of<ProgressTracker::ProgressTrackerConfig>());
}
}  // namespace Corvane
