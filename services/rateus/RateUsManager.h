#pragma once

#include "core/interfaces/IRateUsManager.h"
#include "core/memory/LifetimeFlag.h"
#include "core/modules/Module.h"
#include "core/promises/Promise.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/json/JsonRecord.h"
#include "services/rateus/RateUsConfig.h"
#include "ui/rateus/RateUsWindow.h"

#include <memory>
#include <vector>

namespace Corvane::RateUsManager {
/// Asks the player to rate the app in `RateUsWindow` until they have rated it once. A press on any star counts as the
/// rating: a "#thanks" pop-up, the rated state stored in the local cache ("RateUsState"), and every waiting
/// `TryToRateUs` resolved true. After that the prompt never shows again, in this run or any later one. A window closed
/// without a star resolves the calls that showed it with false and stores nothing. Main thread only.
class RateUsManager : public Core::Module, public Core::IRateUsManager {
 public:
  using Configurable = RateUsConfig;

  explicit RateUsManager(const Core::ModuleConfigLink& configLink = {}) { SetConfig(configLink); }

  /// The persisted answer.
  struct RateUsState {
    bool wasGameRated = false;

    ENGINE_RECORD(RateUsState, wasGameRated)
  };

  /// False at once when the app was rated; otherwise shows the window and resolves true at a star press, false
  /// when the window closes without one. Throws when there is no window manager or no `RateUsWindow` template.
  Core::Ref<Core::IPromise<bool>> TryToRateUs() override;

  /// The state read at start-up and kept since.
  const RateUsState& State() const { return state; }

 protected:
  /// Reads the configuration and loads the state, storing a not-rated record first when none is stored.
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  void LoadState();
  void SetGameRated(bool value);
  void OnGameRated();
  /// Resolves every waiting call with `rated` and forgets them.
  void SettleWaiting(bool rated);

  RateUsState state;
  std::shared_ptr<RateUsConfig> config;
  std::vector<Core::Ref<Core::Promise<bool>>> waiting;
  /// The window the rating subscription belongs to (a restarted window manager makes a new one).
  engine::ObjectRef<RateUsWindow> subscribedWindow;
  engine::ScopedSubscription ratedSubscription;
  Core::LifetimeFlag alive;
};
}  // namespace Corvane::RateUsManager
