#pragma once

#include "core/interfaces/ILeaderboard.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/IPromise.h"

#include <vector>

namespace Corvane::Core {
/// The backend leaderboards.
class ICloudLeaderboards : public virtual IModule {
 public:
  virtual std::vector<ILeaderboard*> GetLeaderboards() = 0;
  /// Posts every leaderboard's score now.
  virtual Ref<IPromise<>> ForcePostAllScores() = 0;
};
}  // namespace Corvane::Core
