#pragma once

#include "engine/platform/RuntimePlatform.h"

#include <functional>
#include <string>
#include <string_view>

namespace Corvane::Core {
class IWindowsManager;
}

namespace Corvane::Playfab {
/// The link to the rewards website and the confirmation before the player leaves for it. The website reads the
/// player's custom id from the link, so the id travels enciphered (`SecurityUtil::Encrypt`, whose pass phrase and
/// salt are settings shared with the website); it is never put in the link in the clear.
class RewardsWebsite {
 public:
  /// The text key of the confirmation pop-up ("You are about to leave the game to <b>host</b>...").
  static constexpr std::string_view confirmationKey = "leave_game_for_rewards_website";

  /// "ios" on iPhone and iPad, "android" everywhere else.
  static std::string PlatformWord(engine::RuntimePlatform platform);

  /// `host` + "/user?id=" + the enciphered id + "&titleId=" + `titleId` + "&platform=" + the platform word; with
  /// no custom id, `host` + "?platform=" + the platform word. Throws std::logic_error when the cipher has no
  /// settings.
  static std::string Link(std::string_view host, std::string_view customId, std::string_view titleId,
                          engine::RuntimePlatform platform);

  /// Shows the confirmation pop-up; OK runs `visit`, cancelling only closes it.
  static void Confirm(Core::IWindowsManager& windows, std::function<void()> visit);

  /// Opens the link for this device's platform; false when it cannot be built or opened (logged).
  static bool Visit(std::string_view host, std::string_view customId, std::string_view titleId);
};
}  // namespace Corvane::Playfab
