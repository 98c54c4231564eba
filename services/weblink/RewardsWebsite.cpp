/*
 * Builds the rewards link, asks the player before leaving, and opens the link through the
 * platform. `Confirm` does not call `Visit`: it only hands its callback to the pop-up. `Visit`
 * builds the link with `Link` at the moment it runs.
 */
#include "services/weblink/RewardsWebsite.h"

#include "core/interfaces/IWindowsManager.h"
#include "core/utils/SecurityUtil.h"
#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"
#include "ui/messages/PopUpWindow.h"

#include <exception>
#include <utility>

namespace Corvane::Playfab {

std::string RewardsWebsite::PlatformWord(engine::RuntimePlatform platform) {
  return platform == engine::RuntimePlatform::IPhonePlayer ? "ios" : "android";
}

std::string RewardsWebsite::Link(std::string_view host, std::string_view customId, std::string_view titleId,
                                 engine::RuntimePlatform platform) {
  const std::string word = PlatformWord(platform);
  // Without an id the title id is left out too: a host `H` on an iPhone gives `H?platform=ios`.
  if (customId.empty()) return std::string(host) + "?platform=" + word;
  return std::string(host) + "/user?id=" + Core::SecurityUtil::Encrypt(customId) + "&titleId=" + std::string(titleId) +
         "&platform=" + word;
}

void RewardsWebsite::Confirm(Core::IWindowsManager& windows, std::function<void()> visit) {
  Core::IWindow* shown = windows.Show<Windows::PopUpWindow, std::string>(std::string(confirmationKey));
  // The cast also yields null for a null window, so when no pop-up of this type was shown `visit`
  // is dropped and never runs.
  if (auto* popUp = dynamic_cast<Windows::PopUpWindow*>(shown)) popUp->OnOkay(std::move(visit));
}

bool RewardsWebsite::Visit(std::string_view host, std::string_view customId, std::string_view titleId) {
  try {
    // `Link` is called inside the try because the cipher throws without its settings; the caller
    // then gets false instead of an exception.
    return engine::Application::OpenURL(Link(host, customId, titleId, engine::Application::GetRuntimePlatform()));
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("The rewards website cannot be opened: ") + error.what());
    return false;
  }
}
}  // namespace Corvane::Playfab
