#pragma once

#include "core/events/StatefulEvent.h"
#include "core/interfaces/IServerTime.h"
#include "core/modules/BehaviourModule.h"

#include <cstdint>

namespace Corvane::Core {
/// The default clock: the device clock in whole Unix seconds, published through `Now` at most once per frame
/// (and at the start of `Now` and `GetSecondsLeft`) whenever the second changes, backwards included. Publishes
/// nothing until initialised: `Now` holds 0 until then.
class ServerTimeManager : public BehaviourModule, public IServerTime {
  ENGINE_TYPE(ServerTimeManager)

 public:
  static constexpr bool defaultModule = true;
  static constexpr bool disallowCustomModuleBehaviours = true;

  Ref<IPromise<std::int64_t>> GetUnixNow() override;
  IStatefulEvent<std::int64_t>& Now() override;
  Ref<IPromise<std::chrono::local_seconds>> GetNow() override;
  std::int64_t GetSecondsLeft(std::int64_t timeStamp) override;

  void Update() override { Tick(); }

 protected:
  /// Resolves once the first clock reading has been taken.
  Ref<Promise<>> GetInitPromise() override;

 private:
  void Tick();

  std::int64_t prevNow = 0;
  StatefulEvent<std::int64_t> now{0};
};
}  // namespace Corvane::Core
