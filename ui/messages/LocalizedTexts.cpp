/*
 * Looks the application and its localisation module up again at each call, so nothing is cached
 * between calls.
 */
#include "ui/messages/LocalizedTexts.h"

#include "core/app/App.h"
#include "core/interfaces/ILocalizationManager.h"

namespace Corvane::Windows {
std::string LocalizedTexts::Get(std::string_view key) {
  Core::IApp* app = Core::App<>::Core();
  Core::ILocalizationManager* localization = app != nullptr ? app->Local() : nullptr;
  // Without a module a label shows the raw key, such as "#too_short".
  return localization != nullptr ? localization->GetText(key) : std::string(key);
}

void LocalizedTexts::Set(engine::Text* label, std::string_view key) {
  if (label != nullptr) label->SetText(Get(key));
}
}  // namespace Corvane::Windows
