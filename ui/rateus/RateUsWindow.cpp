/*
 * Sorts star presses into two outcomes, both of which raise the rated event and then hide the
 * window. Which outcome a star has depends only on the list that holds it, and empty entries are
 * skipped. The not-decided button hides without raising the event.
 */
#include "ui/rateus/RateUsWindow.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"

namespace Corvane::RateUsManager {
void RateUsWindow::Init(Windows::WindowsManager* windowsManager) {
  Window::Init(windowsManager);
  for (const auto& star : nonRatingStars) {
    if (engine::Button* button = star.Get()) button->OnClick().AddListener(this, [this] { ShowRatedPopup(); });
  }
  for (const auto& star : ratingStars) {
    if (engine::Button* button = star.Get()) button->OnClick().AddListener(this, [this] { RedirectToStorePage(); });
  }
  if (engine::Button* button = notDecidedButton.Get()) button->OnClick().AddListener(this, [this] { Hide(); });
}

void RateUsWindow::ShowRatedPopup() {
  onGameRated.Raise();
  Hide();
}

void RateUsWindow::RedirectToStorePage() {
  // Raised before the platform check, so the press counts as a rating even where no store page can
  // be opened.
  onGameRated.Raise();
  if (engine::Application::GetRuntimePlatform() == engine::RuntimePlatform::Android) {
    // The package id is appended as it is, so the configured address must end right where the id
    // belongs.
    engine::Application::OpenURL(storeAppDetailsUrl + engine::Application::Identifier());
  } else {
    engine::Log::Error("Platform not supported");
  }
  Hide();
}

void RateUsWindow::Describe(engine::FieldVisitor& visitor) {
  Window::Describe(visitor);
  visitor.Field("nonRatingStars", nonRatingStars);
  visitor.Field("ratingStars", ratingStars);
  visitor.Field("notDecidedButton", notDecidedButton);
  visitor.Field("storeAppDetailsUrl", storeAppDetailsUrl);
}
}  // namespace Corvane::RateUsManager
