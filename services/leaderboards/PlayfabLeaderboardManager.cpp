/*
 * Builds one board per configured link while the player is logged in, and destroys the boards on
 * logout or a profile change. Collaborators come from Use, which has to run before initialisation
 * to take precedence, or are looked up in GetInitPromise. GetLeaderboards creates the boards on
 * demand, Update offers them throttled posts, and ForcePostAllScores posts them all at once. The
 * manager owns the boards, so the raw pointers it hands out are valid only until DropLeaderboards
 * runs.
 */
#include "services/leaderboards/PlayfabLeaderboardManager.h"

#include "core/app/IApp.h"
#include "engine/diagnostics/Log.h"

#include <utility>

namespace Corvane::Playfab {
using Core::Promise;
using Core::Ref;

PlayfabLeaderboardManager::~PlayfabLeaderboardManager() = default;

void PlayfabLeaderboardManager::Use(packages::backend_client::BackendClient& backendClient,
                                    Core::ICloudAuthentication& authentication,
                                    std::shared_ptr<LeaderboardsConfig> configuration,
                                    Core::INetworkManager* networkManager) {
  client = &backendClient;
  auth = &authentication;
  config = std::move(configuration);
  network = networkManager;
}

Ref<Promise<>> PlayfabLeaderboardManager::GetInitPromise() {
  if (client == nullptr) client = packages::backend_client::BackendClient::Current();
  if (Core::IApp* app = App()) {
    if (auth == nullptr) auth = app->GetModule<Core::ICloudAuthentication>();
    if (network == nullptr) network = app->Net();
  }
  if (config == nullptr) config = GetModuleConfig<LeaderboardsConfig>();
  Ref<Promise<>> init = Promise<>::Create();
  // The network is not required, since a board without one only leaves out the avatars.
  if (client == nullptr || auth == nullptr || config == nullptr) {
    init->Reject(Core::MakeError("The leaderboards need the backend client, the login module and their configuration"));
    return init;
  }
  if (!config->scoresHandler.IsEmpty()) scores = config->scoresHandler.Value();
  init->Resolve();
  return init;
}

void PlayfabLeaderboardManager::OnInit() {
  loginHooks.push_back(auth->OnLogin().SubscribeScoped([this] { GetLeaderboards(); }));
  loginHooks.push_back(auth->OnLogout().SubscribeScoped([this] { DropLeaderboards(); }));
  loginHooks.push_back(auth->OnProfileChanged().SubscribeScoped([this](Core::ICloudProfile*) { DropLeaderboards(); }));
  // A login that came before the subscriptions above would not be seen by them, so the boards are
  // built here in that case.
  if (auth->LoggedIn()) GetLeaderboards();
}

std::vector<Core::ILeaderboard*> PlayfabLeaderboardManager::GetLeaderboards() {
  // Boards are built only into an empty list, so later calls return the same objects. If every
  // link fails to load, the list stays empty and the next call tries again.
  if (auth != nullptr && config != nullptr && auth->LoggedIn() && leaderboards.empty()) {
    for (const PlayfabLeaderboardConfigLink& link : config->leaderboards) {
      std::shared_ptr<PlayfabLeaderboardConfig> board = link.Value();
      if (board == nullptr) {
        engine::Log::Error("PLAYFAB: Cannot load the leaderboard configuration {}", link.Path);
        continue;
      }
      PlayfabLeaderboard::ScoreFunction score = scores ? scores->GetScoreForLeaderboard(board->id) : nullptr;
      leaderboards.push_back(std::make_unique<PlayfabLeaderboard>(board, network, std::move(score), *client));
    }
  }
  std::vector<Core::ILeaderboard*> boards;
  boards.reserve(leaderboards.size());
  for (const auto& board : leaderboards) boards.push_back(board.get());
  return boards;
}

void PlayfabLeaderboardManager::DropLeaderboards() {
  leaderboards.clear();
  // Marks the old set as gone even when a new one has been built since, which an emptiness check
  // could not tell.
  ++boardsGeneration;
}

void PlayfabLeaderboardManager::Update() {
  if (!Initialized() || auth == nullptr || scores == nullptr || !auth->Connected().Value()) return;
  for (const auto& board : leaderboards) {
    if (scores->CanPostScore(board->GetId())) board->TryPostScore();
  }
}

Ref<Core::IPromise<>> PlayfabLeaderboardManager::ForcePostAllScores() {
  const std::vector<Core::ILeaderboard*> boards = GetLeaderboards();
  std::vector<Ref<Core::IPromise<>>> posts;
  posts.reserve(boards.size());
  for (Core::ILeaderboard* board : boards) posts.push_back(board->PostScore());
  Ref<Promise<>> done = Promise<>::Create();
  Ref<Core::IPromise<>> all = Promise<>::All(posts);
  all->Done([this, watch = alive.Watched(), generation = boardsGeneration, done] {
    // If generation 4 was captured and a logout has raised it to 5, the rows are not fetched, but
    // the promise still resolves because the posts are done.
    if (watch.IsAlive() && generation == boardsGeneration) {
      for (const auto& board : leaderboards) board->FetchPlayerEntry();
    }
    done->Resolve();
  });
  all->Catch([done](const Core::Error& error) { done->Reject(error); });
  return done;
}
}  // namespace Corvane::Playfab
