#pragma once

#include "engine/canvas/Button.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/Event.h"
#include "ui/windows/Window.h"

#include <string>
#include <vector>

namespace Corvane::RateUsManager {
/// Asks the player to rate the app: two groups of star buttons and a not-decided button. Every star counts as a
/// rating (`OnGameRated`); only the rating stars also open the app's page in the store, and only on Android. The
/// template decides which star belongs to which group.
class RateUsWindow : public Windows::Window {
  ENGINE_TYPE(RateUsWindow)

 public:
  /// Binds the non-rating stars to `ShowRatedPopup`, the rating stars to `RedirectToStorePage` and the not-decided
  /// button to `Hide`.
  void Init(Windows::WindowsManager* windowsManager) override;

  /// Raises `OnGameRated`, then hides.
  void ShowRatedPopup();
  /// Raises `OnGameRated`; on Android opens the store's app-details address followed by the app's package id, on any
  /// other platform logs "Platform not supported" as an error; then hides.
  void RedirectToStorePage();

  /// Raised by a press on any star, before the window hides.
  engine::Event<>& OnGameRated() { return onGameRated; }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  std::vector<engine::ObjectRef<engine::Button>> nonRatingStars;
  std::vector<engine::ObjectRef<engine::Button>> ratingStars;
  engine::ObjectRef<engine::Button> notDecidedButton;
  /// The store's app-details address; the app's package id is appended to it.
  std::string storeAppDetailsUrl = "https://play.google.com/store/apps/details?id=";
  engine::Event<> onGameRated;
};
}  // namespace Corvane::RateUsManager
