/*
 * Runs the banner from first load to rotation. Start hides the view and calls Initialize, which
 * sets the client's address and begins UpdateData: the reply is fetched and parsed, and the
 * repository fills the adverts. Success sets isReady and leads to OnLoaded, which subscribes to
 * the video's events and shows an advert; from then on each ended video calls NextGame. Update
 * polls the shared HTTP client throughout. Callbacks reach the component through an object
 * reference that they check, because a load can outlast it.
 */
#include "services/recommended/RecommendedGamesService.h"

#include <stdexcept>
#include <utility>

#include "core/promises/Error.h"
#include "core/promises/Promise.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/diagnostics/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonUtility.h"
#include "engine/platform/Application.h"
#include "engine/platform/WebUrl.h"
#include "services/recommended/RecommendedGamesConfig.h"
#include "services/recommended/RequestProcessor.h"
#include "services/recommended/RequestsHandler.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

namespace {

using PromiseError = Corvane::Core::Error;
using Corvane::Core::IPromise;
using Corvane::Core::MakeError;
using Corvane::Core::Promise;
using Corvane::Core::Ref;

/// A failure that is logged as a warning: the service answered, with nothing to show.
struct NothingToShow : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool IsHttps(std::string_view url) {
  if (url.size() < 8 || !engine::IsWebUrl(url)) return false;
  std::string scheme(url.substr(0, 8));
  for (char& c : scheme)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return scheme == "https://";
}

}  // namespace

std::string RecommendedGamesService::APIUri() { return RecommendedGamesConfig::Current().apiUri; }

// An empty root stays empty instead of becoming just the version, because UpdateData recognises a
// missing address by the empty base address.
std::string RecommendedGamesService::ApiUrl() {
  const std::string root = APIUri();
  return root.empty() ? std::string() : root + std::string(APIVersion);
}

void RecommendedGamesService::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("ShowBannerOnStart", ShowBannerOnStart);
  visitor.Field("gameView", gameView);
  visitor.Field("gameRepository", gameRepository);
}

// Has no effect before the first load is complete; afterwards it brings the banner back when the
// component is enabled again.
void RecommendedGamesService::OnEnable() { Show(); }

void RecommendedGamesService::OnDisable() {
  if (RecommendedGameView* view = gameView.Get()) view->Hide();
}

void RecommendedGamesService::Start() {
  if (RecommendedGameView* view = gameView.Get()) view->Hide();
  Initialize();
}

void RecommendedGamesService::Update() { RequestProcessor::Update(); }

void RecommendedGamesService::Show() {
  if (!isInitialized || !isReady) return;
  if (RecommendedGameView* view = gameView.Get()) view->Show();
}

void RecommendedGamesService::Hide() {
  if (RecommendedGameView* view = gameView.Get()) view->Hide();
}

// Does not look at isReady, only at whether there is an advert and a view. With a single advert
// the rotation returns the same one, so its video is set up and played again.
void RecommendedGamesService::NextGame() {
  if (!gameRepository) return;
  const GameModel* advert = gameRepository->NextAdvert();
  RecommendedGameView* view = gameView.Get();
  if (!advert || !view) return;
  view->Setup(*advert);
  view->Show();
}

void RecommendedGamesService::UpdateView(const GameViewData& data) {
  if (RecommendedGameView* view = gameView.Get()) view->Setup(data);
}

// Takes the advert at the rotation position, not what the view displays, so data passed to
// UpdateView does not change which page opens.
void RecommendedGamesService::OpenStorePage() {
  if (!isReady || !gameRepository) return;
  const GameModel* advert = gameRepository->CurrentAdvert();
  if (!advert || advert->GooglePlayUrl.empty()) return;
  if (!IsHttps(advert->GooglePlayUrl)) {
    engine::Log::Warning("The store link of game {} is not an https address and is not opened", advert->ID);
    return;
  }
  engine::Application::OpenURL(advert->GooglePlayUrl);
}

void RecommendedGamesService::OnPointerDown(engine::PointerEventData&) { OpenStorePage(); }

void RecommendedGamesService::Initialize() {
  if (isInitialized) return;
  // Has to come before UpdateData, which reads the base address set here.
  RequestProcessor::InitializeClient(ApiUrl());
  // Set before the outcome is known, so a failed load is not started again by a later call.
  isInitialized = true;
  engine::ObjectRef<RecommendedGamesService> self(this);
  Ref<IPromise<>> loaded = UpdateData();
  loaded->Done([self] {
    if (RecommendedGamesService* service = self.Get()) service->OnLoaded();
  });
  loaded->Catch([](const PromiseError& error) {
    try {
      // Rethrowing recovers the exception's type: NothingToShow becomes a warning, and anything
      // else is logged as an error.
      std::rethrow_exception(error);
    } catch (const NothingToShow& empty) {
      engine::Log::Warning(empty.what());
    } catch (...) {
      engine::Log::Error("The recommended games could not be loaded: {}", Corvane::Core::ErrorMessage(error));
    }
  });
}

Ref<IPromise<>> RecommendedGamesService::UpdateData() {
  // Cleared first, so Show does nothing while a load is running or after it failed.
  isReady = false;
  Ref<Promise<>> done = Promise<>::Create();
  if (!gameRepository) {
    done->Reject(MakeError("The block has no game repository"));
    return done;
  }
  if (RequestProcessor::BaseAddress().empty()) {
    done->Reject(std::make_exception_ptr(NothingToShow(std::string(NoAddressMessage))));
    return done;
  }
  engine::ObjectRef<RecommendedGamesService> self(this);
  // The callback's own share keeps the repository alive until the reply arrives, even if the
  // component is gone by then.
  std::shared_ptr<GameDataRepository> repository = gameRepository;
  Ref<IPromise<std::string>> reply = RequestsHandler::GetGameInfo(engine::Application::Identifier());
  reply->Catch([done](const PromiseError& error) { done->Reject(error); });
  reply->Done([done, self, repository](const std::string& body) {
    GameResponseModel response;
    try {
      // Only JsonError is turned into a rejection with a readable message here.
      response = engine::JsonUtility::FromJson<GameResponseModel>(body);
    } catch (const engine::JsonError& error) {
      return done->Reject(MakeError(std::string("The recommended games reply does not read: ") + error.what()));
    }
    if (!response.Success) {
      // Both lists are checked before front() is called, which is undefined on an empty vector.
      if (response.Errors.empty() || response.Errors.front().Messages.empty())
        return done->Reject(MakeError("The recommended games service reported a failure without a message"));
      return done->Reject(MakeError(response.Errors.front().Messages.front()));
    }
    if (response.Game.Adverts.empty())
      return done->Reject(std::make_exception_ptr(NothingToShow(std::string(EmptyAdvertsMessage))));
    Ref<IPromise<>> filled = repository->Setup(std::move(response.Game));
    filled->Catch([done](const PromiseError& error) { done->Reject(error); });
    filled->Done([done, self] {
      // Set before the promise resolves, so whatever runs on success already finds the block
      // ready.
      if (RecommendedGamesService* service = self.Get()) service->isReady = true;
      done->Resolve();
    });
  });
  return done;
}

void RecommendedGamesService::OnLoaded() {
  RecommendedGameView* view = gameView.Get();
  if (!view || !gameRepository) return;
  engine::ObjectRef<RecommendedGamesService> self(this);
  // The subscriptions are kept in members, so they last as long as the component and a new
  // assignment replaces the old one.
  videoEnded_ = view->VideoEnded().SubscribeScoped([self] {
    if (RecommendedGamesService* service = self.Get()) service->NextGame();
  });
  // Hiding also stops the video, and the rotation rests until something shows the banner again.
  videoError_ = view->ErrorReceived().SubscribeScoped([self] {
    if (RecommendedGamesService* service = self.Get()) service->Hide();
  });
  if (const GameModel* advert = gameRepository->NextAdvert()) view->Setup(*advert);
  // When the option is off, the advert is set up but stays hidden until Show is called.
  if (ShowBannerOnStart) view->Show();
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts
