#pragma once

#include "core/interfaces/ICloudAuthentication.h"
#include "core/interfaces/ICloudLeaderboards.h"
#include "core/interfaces/INetworkManager.h"
#include "core/links/ModuleConfigLink.h"
#include "core/memory/LifetimeFlag.h"
#include "core/modules/BehaviourModule.h"
#include "core/modules/ModuleAttributes.h"
#include "engine/events/ScopedSubscription.h"
#include "packages/backend_client/BackendClient.h"
#include "services/leaderboards/LeaderboardsConfig.h"
#include "services/leaderboards/PlayfabLeaderboard.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::Playfab {
/// The backend's leaderboards, one per configured statistic. They exist while the login module holds a profile:
/// built at start when logged in and at every login, dropped at a logout and at a change of the profile. Every frame,
/// while connected and a score source is configured, each board whose score the source lets post tries a throttled
/// post. Main thread only.
class PlayfabLeaderboardManager : public Core::BehaviourModule, public Core::ICloudLeaderboards {
  ENGINE_TYPE(PlayfabLeaderboardManager)

 public:
  using Configurable = LeaderboardsConfig;
  using DependsOnModules = Core::ModuleList<Core::ICloudAuthentication>;

  /// The module over the process's current client (it must be installed before the module initialises).
  PlayfabLeaderboardManager() = default;
  ~PlayfabLeaderboardManager() override;

  /// The collaborators the module would otherwise take from the application and its configuration link; the client
  /// must outlive the module. Call before it initialises.
  void Use(packages::backend_client::BackendClient& backendClient, Core::ICloudAuthentication& authentication,
           std::shared_ptr<LeaderboardsConfig> configuration, Core::INetworkManager* networkManager = nullptr);

  /// The boards, built first when logged in and none exist; empty while not logged in.
  std::vector<Core::ILeaderboard*> GetLeaderboards() override;
  /// Posts every board's score; once all posts have succeeded, fetches every board's player row. Rejects when a post
  /// does.
  Core::Ref<Core::IPromise<>> ForcePostAllScores() override;

  void Update() override;

 protected:
  Core::Ref<Core::Promise<>> GetInitPromise() override;
  void OnInit() override;

 private:
  void DropLeaderboards();

  packages::backend_client::BackendClient* client = nullptr;
  Core::ICloudAuthentication* auth = nullptr;
  Core::INetworkManager* network = nullptr;
  std::shared_ptr<LeaderboardsConfig> config;
  /// The configured score source, loaded once at start; null without one.
  std::shared_ptr<ScoresHandler> scores;
  std::vector<std::unique_ptr<PlayfabLeaderboard>> leaderboards;
  /// Counts the drops of `leaderboards`: work begun on boards that were dropped since leaves them alone.
  std::uint64_t boardsGeneration = 0;
  std::vector<engine::ScopedSubscription> loginHooks;
  Core::LifetimeFlag alive;
};
}  // namespace Corvane::Playfab
