/*
 * Turns text keys into display strings through the running application's localisation manager,
 * which is looked up again on each call, so a key requested too early falls back to itself only
 * that once.
 */
#include "rewards/progress/ui/ProgressTexts.h"

#include "core/app/App.h"
#include "core/interfaces/ILocalizationManager.h"

namespace Corvane::ProgressTracker::UI {
namespace {
Core::ILocalizationManager* Localization() {
  Core::IApp* app = Core::App<>::Core();
  return app != nullptr ? app->Local() : nullptr;
}
}  // namespace

std::string LocalizedText(const std::string& key) {
  Core::ILocalizationManager* local = Localization();
  return local != nullptr ? local->GetText(key) : key;
}

// Without a manager the argument is dropped: key "left" with argument 5 gives just "left".
std::string LocalizedText(const std::string& key, std::int32_t argument) {
  Core::ILocalizationManager* local = Localization();
  return local != nullptr ? local->GetText(key, argument) : key;
}
}  // namespace Corvane::ProgressTracker::UI
