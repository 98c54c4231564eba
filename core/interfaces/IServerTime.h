#pragma once

#include "core/events/IStatefulEvent.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/modules/ModuleAttributes.h"
#include "core/promises/IPromise.h"

#include <chrono>
#include <cstdint>

namespace Corvane::Core {
/// The clock in Unix seconds (seconds since 1970-01-01 00:00 UTC).
class IServerTime : public virtual IModule {
 public:
  static constexpr std::string_view moduleGroup = ModuleGroups::Core;

  /// The current time in whole Unix seconds.
  virtual Ref<IPromise<std::int64_t>> GetUnixNow() = 0;
  /// The current time in Unix seconds as an observable value that changes once per second.
  virtual IStatefulEvent<std::int64_t>& Now() = 0;
  /// The current local date and time.
  virtual Ref<IPromise<std::chrono::local_seconds>> GetNow() = 0;
  /// Seconds from now until the Unix time stamp, never below 0.
  virtual std::int64_t GetSecondsLeft(std::int64_t timeStamp) = 0;
};
}  // namespace Corvane::Core
