#pragma once

#include <memory>
#include <string>

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"
#include "engine/canvas/EventHandlers.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"
#include "services/recommended/GameDataRepository.h"
#include "services/recommended/IRecommendedGamesService.h"
#include "services/recommended/RecommendedGameView.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

/// The main menu's cross-promotion banner. At its first run it loads the app's adverts from the service (with
/// their logos and cached videos) and then shows one advert after the other, the next each time a video ends; a
/// tap opens the shown game's store page. A failed load is logged and leaves the banner hidden for the
/// component's life; a video error hides it until the next `Show`.
class RecommendedGamesService : public engine::Behaviour,
                                public engine::IPointerDownHandler,
                                public IRecommendedGamesService {
  ENGINE_TYPE(RecommendedGamesService)

  static constexpr std::string_view APIVersion = "api/v1/";
  /// The logged warning of a reply without adverts.
  static constexpr std::string_view EmptyAdvertsMessage = "Adverts list is empty for this game!";
  /// The logged warning when no service address is set (the shipped settings leave it to the deployment).
  static constexpr std::string_view NoAddressMessage =
      "The recommended-games service has no address set; the banner stays hidden";

  /// The service's root address (a setting, ending in "/").
  static std::string APIUri();
  /// `APIUri()` + `APIVersion`.
  static std::string ApiUrl();

  /// Show the banner as soon as the first load completes.
  bool ShowBannerOnStart = true;
  engine::ObjectRef<RecommendedGameView> gameView;
  std::shared_ptr<GameDataRepository> gameRepository;

  bool IsInitialized() const override { return isInitialized; }
  bool IsReady() const override { return isReady; }
  void Show() override;
  void Hide() override;
  void NextGame() override;
  /// Sets the banner up with `data` (the shown advert does not change).
  void UpdateView(const GameViewData& data);

  /// Opens the shown advert's store page when it has one; only an https address is opened.
  void OpenStorePage();
  void OnPointerDown(engine::PointerEventData& eventData) override;

  void Describe(engine::FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void Initialize();
  Corvane::Core::Ref<Corvane::Core::IPromise<>> UpdateData();
  void OnLoaded();

  bool isInitialized = false;
  bool isReady = false;
  engine::ScopedSubscription videoEnded_;
  engine::ScopedSubscription videoError_;
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
